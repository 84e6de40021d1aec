// The conversion report: the drive facts a batch keeps, the report entry of the window's
// document, and the HTML and CSV written from batch results (escaping, no external reference,
// every drive with its counts, CSV quoting).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "BatchFixture.h"
#include "WorkflowFixture.h"
#include "app/AppContext.h"
#include "app/BatchConversion.h"
#include "app/DocumentReport.h"
#include "app/PlantReport.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using apptest::TempFolder;

std::size_t Occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The sample installation, its context in English.
class PlantReport : public apptest::SampleBatchTest {
protected:
    void SetUp() override {
        SampleBatchTest::SetUp();
        context_->SetLanguage(1);
    }
    std::string Sample(const std::string& name) const {
        const fs::path copy = folder_ / name;
        fs::copy_file(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / name, copy);
        return PathText(copy);
    }
    std::string Text(int number) const { return context_->GetText(number); }
};

// A file whose every text from outside holds markup, ampersands and quotes.
BatchFileResult HostileFile() {
    BatchFileResult file;
    file.source = "/plant/<b>a&b\"'.dnl";
    file.target = "/out/<i>t.dnl";
    file.log = "/out/<i>t.log";
    file.outcome = BatchOutcome::Saved;
    file.statusCounts = StatusCounts{7, 11, 13, 17, 19, 23};
    file.drive.plantLine = "Hall <script>alert('x')</script> & \"B\"";
    file.drive.driveType = "KORVEL 3 <Standard>";
    file.problems.push_back({"300.0", "Motor <type>", "1&2", 0, ProblemReason::NotConverted});
    file.notCarriedOver.push_back({"12.0", "<img src=x>", "0", "Name & more"});
    file.messages.push_back("message with <tags> & \"quotes\"");
    file.problemCount = 1;
    file.notCarriedOverCount = 1;
    return file;
}

// The facts of each drive come from its source header and the descriptions loaded for it; a
// source that could not be opened has none.
TEST_F(PlantReport, BatchResultsNameThePlantLineDriveTypeAndVersions) {
    const std::vector<std::string> sources = {Sample("conveyor.dnl"), Sample("refused-empty.dnl"),
                                              Sample("pump-no-header.dnl")};
    BatchOptions options;
    options.targetFolder = PathText(folder_.MakeFolder("out"));
    const BatchSummary summary = ConvertBatch(*workflow_, host_, sources, options);
    ASSERT_EQ(summary.files.size(), 3u);
    const BatchDriveInfo& conveyor = summary.files[0].drive;
    EXPECT_EQ(conveyor.plantLine, "F\xC3\xB6rderband 3, Halle B");
    EXPECT_EQ(conveyor.driveType, "KORVEL 3 Standard");
    EXPECT_EQ(conveyor.driveVersion, "031");
    EXPECT_EQ(conveyor.sourceVersion, "031");
    EXPECT_FALSE(conveyor.targetVersion.empty());
    const BatchDriveInfo& refused = summary.files[1].drive;
    EXPECT_TRUE(refused.plantLine.empty() && refused.driveType.empty() &&
                refused.sourceVersion.empty() && refused.targetVersion.empty());
    // Without a header: no plant line or firmware, but the descriptions that were loaded.
    const BatchDriveInfo& pump = summary.files[2].drive;
    EXPECT_TRUE(pump.plantLine.empty() && pump.driveVersion.empty());
    EXPECT_FALSE(pump.sourceVersion.empty());
    EXPECT_EQ(pump.targetVersion, conveyor.targetVersion);
}

TEST_F(PlantReport, HtmlEscapesEveryTextFromFiles) {
    const std::vector<BatchFileResult> files = {HostileFile()};
    const std::string html = PlantReportHtml({files, clock_.Now(), "/d/<dec>&.json"}, *context_);
    for (const char* raw : {"<script", "<b>", "<i>", "<img", "<tags>", "<type>", "<Standard>",
                            "<dec>", "a&b", "1&2", "& more", "& \"B\""})
        EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    for (const char* escaped :
         {"&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;B&quot;",
          "/plant/&lt;b&gt;a&amp;b&quot;&#39;.dnl", "Motor &lt;type&gt;", "1&amp;2",
          "&lt;img src=x&gt;", "message with &lt;tags&gt; &amp; &quot;quotes&quot;",
          "/d/&lt;dec&gt;&amp;.json", "KORVEL 3 &lt;Standard&gt;", "/out/&lt;i&gt;t.log"})
        EXPECT_NE(html.find(escaped), std::string::npos) << escaped;
}

// The page stands alone: no script, no address to fetch, no file beside it; its language is the
// interface language. The variant for rich text holds no SVG.
TEST_F(PlantReport, HtmlRefersToNothingOutside) {
    std::vector<BatchFileResult> files = {HostileFile(), HostileFile()};
    files[0].notCarriedOver.front().value = "src=x";  // escaped text would hide a real src=
    files[1].notCarriedOver.clear();
    for (ReportFlavour flavour : {ReportFlavour::Browser, ReportFlavour::RichText}) {
        std::string html = PlantReportHtml({files, clock_.Now(), {}}, *context_, flavour);
        EXPECT_EQ(html.find("<script"), std::string::npos);
        EXPECT_EQ(html.find("http"), std::string::npos);
        EXPECT_EQ(Occurrences(html, "src="), 1u);  // the value "src=x" only, as text
        EXPECT_NE(html.find("<td>src=x</td>"), std::string::npos);
        EXPECT_EQ(html.find("url("), std::string::npos);
        EXPECT_EQ(html.find("@import"), std::string::npos);
        EXPECT_EQ(html.find("<link"), std::string::npos);
        EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
        EXPECT_EQ(Occurrences(html, "<svg") != 0, flavour == ReportFlavour::Browser);
    }
    context_->SetLanguage(0);
    EXPECT_NE(PlantReportHtml({files, clock_.Now(), {}}, *context_).find("<html lang=\"de\">"),
              std::string::npos);
}

// Every drive has its section with its counts, its facts and its lists; the summary counts the
// plant; the chart has a bar per drive with a segment per status it has.
TEST_F(PlantReport, HtmlShowsEveryDriveWithItsCounts) {
    std::vector<BatchFileResult> files(3, HostileFile());
    files[1].source = "second.dnl";
    files[1].statusCounts = StatusCounts{0, 5, 0, 0, 2, 1};
    files[1].problems.clear();
    files[1].problemCount = 0;
    files[2].source = "refused.dnl";
    files[2].outcome = BatchOutcome::NotConverted;
    files[2].statusCounts.reset();
    files[2].problems.clear();
    files[2].problemCount = 0;
    files[2].decisions.push_back(
        {"300.0", "9", "Motor", DecisionOutcome::Refused, ProblemReason::Limits});
    const std::string html = PlantReportHtml({files, clock_.Now(), {}}, *context_);
    // The summary: drives, saved, needing attention, refused or not saved.
    EXPECT_NE(html.find("<tr><td>3</td><td>2</td><td>1</td><td>1</td></tr>"), std::string::npos);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string id = "id=\"drive-" + std::to_string(i + 1) + "\"";
        const std::size_t start = html.find(id);
        ASSERT_NE(start, std::string::npos) << id;
        const std::string section = html.substr(start, html.find("</section>", start) - start);
        EXPECT_NE(section.find(EscapeHtml(files[i].source)), std::string::npos);
        std::string counts;
        int total = 0;
        for (int s = 0; s < 6; ++s) {
            counts += "<td class=\"number\">" + std::to_string(files[i].StatusCount(s)) + "</td>";
            total += files[i].StatusCount(s);
        }
        counts += "<td class=\"number\">" + std::to_string(total) + "</td>";
        EXPECT_EQ(section.find(counts) != std::string::npos, files[i].statusCounts.has_value())
            << section;
        EXPECT_EQ(section.find(Text(report_messages::NeedAttention) + " (1)") != std::string::npos,
                  files[i].problemCount == 1);
    }
    // A bar for each drive with counts; the one without says what became of it instead.
    EXPECT_EQ(Occurrences(html, "<svg viewBox"), 2u);
    EXPECT_NE(html.find("<th width=\"30%\">refused.dnl</th><td class=\"bar\" width=\"62%\">" +
                        Text(report_messages::OutcomeWords[2]) + "</td>"),
              std::string::npos);
    EXPECT_EQ(Occurrences(html, "<rect x="), 6u + 3u + 0u);
    EXPECT_NE(html.find(Text(report_messages::DecisionOutcomeWords[2]) + "</td><td>" +
                        Text(ReasonMessage(ProblemReason::Limits))),
              std::string::npos);
}

// One row per drive after the headings, fields with commas, quotes or line breaks quoted, UTF-8
// with a byte order mark, lines ending in CR LF.
TEST_F(PlantReport, CsvQuotesFieldsAndHasOneRowPerDrive) {
    std::vector<BatchFileResult> files(2, HostileFile());
    files[0].drive.plantLine = "F\xC3\xB6rderband 3, \"Halle\"\nB";
    files[1].outcome = BatchOutcome::RefusedForProblems;
    files[1].decisions.push_back({"1.0", "2", "N", DecisionOutcome::Applied, std::nullopt});
    const std::string csv = PlantReportCsv({files, clock_.Now(), {}}, *context_);
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(Occurrences(csv, "\r\n"), 3u);
    EXPECT_EQ(Occurrences(csv, "\n"), 4u);  // the one inside the quoted plant line
    EXPECT_NE(csv.find(",\"F\xC3\xB6rderband 3, \"\"Halle\"\"\nB\",KORVEL 3 <Standard>,"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n\"/plant/<b>a&b\"\"'.dnl\","), std::string::npos);
    // Target and log only for a saved target; the counts, problems, not carried over and
    // decisions at the end.
    EXPECT_NE(csv.find(",/out/<i>t.dnl,/out/<i>t.log,7,11,13,17,19,23,1,1,0,0\r\n"),
              std::string::npos);
    EXPECT_NE(
        csv.find("," + Text(report_messages::OutcomeWords[3]) + ",,,7,11,13,17,19,23,1,1,1,0\r\n"),
        std::string::npos);
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a\rb"), "\"a\rb\"");
}

TEST(PlantReportFormat, ChosenByExtensionOfAnyCase) {
    const std::pair<const char*, std::optional<ReportFormat>> cases[] = {
        {"plant.html", ReportFormat::Html},
        {"P.HTM", ReportFormat::Html},
        {"a/b.Csv", ReportFormat::Csv},
        {"x.pdf", ReportFormat::Pdf},
        {"x.txt", std::nullopt},
        {"html", std::nullopt},
        {"dir.csv/x", std::nullopt},
        {"x.csv.bak", std::nullopt}};
    for (const auto& [path, format] : cases) EXPECT_EQ(ReportFormatOf(path), format) << path;
}

}  // namespace

namespace apptest {

// The report of the window's drive names who decided: the engineer for a value typed in, the
// defaults for what Accept defaults filled, nobody for what still waits; saved once the file
// holds what is shown.
TEST_F(WorkflowTest, ReportOfDocumentNamesTheEngineerAfterAnEdit) {
    StartAndOpen();
    EXPECT_EQ(ReportOfDocument(*workflow).outcome, BatchOutcome::NotConverted);
    ASSERT_TRUE(workflow->Convert());
    const BatchFileResult converted = ReportOfDocument(*workflow);
    const std::size_t waiting = static_cast<std::size_t>(converted.Waiting());
    ASSERT_GT(waiting, 0u);
    ASSERT_TRUE(Edit("1120.0", "20.00"));
    BatchFileResult report = ReportOfDocument(*workflow);
    EXPECT_EQ(report.outcome, BatchOutcome::NotSaved);
    EXPECT_EQ(report.source, workflow->SourceFile());
    const auto by = [&](const BatchFileResult& r, const std::string& key) {
        const auto it = std::find_if(r.decided.begin(), r.decided.end(),
                                     [&](const BatchDecided& d) { return d.key == key; });
        return it == r.decided.end() ? std::optional<BatchDecided>() : *it;
    };
    const std::optional<BatchDecided> edited = by(report, "1120.0");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->by, DecidedBy::Engineer);
    EXPECT_EQ(edited->value, "20.00");
    EXPECT_EQ(report.StatusCount(ParTypeUserInput), 1);
    EXPECT_EQ(std::count_if(report.decided.begin(), report.decided.end(),
                            [](const BatchDecided& d) { return d.by == DecidedBy::Nobody; }),
              static_cast<long>(waiting));

    ASSERT_TRUE(workflow->AcceptDefaults());
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    report = ReportOfDocument(*workflow);
    EXPECT_EQ(report.outcome, BatchOutcome::Saved);
    EXPECT_EQ(report.target, workflow->TargetFile());
    EXPECT_EQ(by(report, "1120.0")->by, DecidedBy::Engineer);
    EXPECT_EQ(std::count_if(report.decided.begin(), report.decided.end(),
                            [](const BatchDecided& d) { return d.by == DecidedBy::Defaults; }),
              static_cast<long>(waiting));
}

}  // namespace apptest
}  // namespace paramorph

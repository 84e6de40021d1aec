// convert --report on a whole plant: the HTML and CSV reports agree with --json drive by drive;
// a report of another kind or over a file of the batch is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "app/PlantReport.h"
#include "support/PlantFixture.h"
#include "support/TempDir.h"

#if defined(PARAMORPH_CHROMIUM)
#include <unistd.h>
#endif

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadBytes;
using testsupport::TempDir;

// RFC 4180 records: fields split at commas outside quotes, "" inside quotes a quote, records
// ending with CR LF outside quotes.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.emplace_back(1);
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().size() == 1 && rows.back().front().empty()) rows.pop_back();
    return rows;
}

// A path with every backslash a slash.
std::string SlashPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The report's words for a result of --json ("saved", "refused", "not saved").
std::vector<std::string> ResultWords(const std::string& key) {
    if (key == "saved") return {"saved"};
    if (key == "refused") return {"refused: target name", "not converted"};
    return {"not saved: needs attention", "not saved"};
}

class CliReport : public ::testing::Test {
protected:
    void SetUp() override {
        plant_ = testsupport::MakePlant(dir_.Path(), fs::path(PARAMORPH_SAMPLES_DIR) / "dnl");
        fs::create_directories(dir_ / "out");
    }
    // convert --output-dir out of the whole plant in English, with `extra` options.
    RunResult Convert(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {
            "convert",    "--registry", (fs::path(PARAMORPH_SAMPLES_DIR) / "tessaro.reg").string(),
            "--language", "eng",        "--output-dir",
            "out"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), plant_.sources.begin(), plant_.sources.end());
        return RunCliIn(dir_.Path(), args);
    }

    TempDir dir_;
    testsupport::Plant plant_;
};

// The plant converted in one call: every drive of the --json summary has its row in the CSV
// and its section in the HTML, with its source, result, counts per status, attention and
// not-carried-over counts; standard output is the same with a report as without.
TEST_F(CliReport, EveryDriveOfThePlantAgreesWithJson) {
    const RunResult withHtml = Convert({"--json", "--report", "plant.html"});
    ASSERT_EQ(withHtml.status, 1) << withHtml.err;  // the refused sources
    const json summary = json::parse(withHtml.out);
    const json& files = summary["files"];
    ASSERT_EQ(files.size(), plant_.sources.size());
    const RunResult withCsv = Convert({"--report", "plant.csv"});
    const RunResult without = Convert({});
    EXPECT_EQ(withCsv.out, without.out);
    EXPECT_EQ(withCsv.status, 1);

    const std::string html = ReadBytes(dir_ / "plant.html");
    const std::string csv = ReadBytes(dir_ / "plant.csv");
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = ParseCsv(csv.substr(3));
    ASSERT_EQ(rows.size(), files.size() + 1);
    const std::vector<std::string>& headings = rows.front();
    ASSERT_EQ(headings.size(), 17u);
    EXPECT_EQ(headings[0], "Source file");
    std::size_t saved = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const json& file = files[i];
        const std::vector<std::string>& row = rows[i + 1];
        SCOPED_TRACE(file["source"].get<std::string>());
        ASSERT_EQ(row.size(), headings.size());
        EXPECT_EQ(row[0], file["source"]);
        const std::vector<std::string> words = ResultWords(file["result"]);
        EXPECT_NE(std::find(words.begin(), words.end(), row[4]), words.end()) << row[4];
        // The same file, whichever separator each names it with (Windows has two).
        EXPECT_EQ(SlashPath(row[5]),
                  SlashPath(file["target"].is_null() ? "" : file["target"].get<std::string>()));
        const std::size_t attention = file["attention"].size();
        const std::size_t lost = file["notCarriedOver"].size();
        EXPECT_EQ(row[13], std::to_string(attention));
        EXPECT_EQ(row[14], std::to_string(lost));

        const std::string id = "id=\"drive-" + std::to_string(i + 1) + "\"";
        const std::size_t start = html.find(id);
        ASSERT_NE(start, std::string::npos);
        const std::string section = html.substr(start, html.find("</section>", start) - start);
        EXPECT_NE(section.find("<td>" + EscapeHtml(file["source"].get<std::string>()) + "</td>"),
                  std::string::npos);
        EXPECT_NE(section.find("<td>" + row[4] + "</td>"), std::string::npos);
        std::string counts;
        for (int s = 0; s < 6; ++s) {
            const std::string key = std::to_string(s);
            const std::string count = file["statusCounts"].is_null()
                                          ? ""
                                          : std::to_string(file["statusCounts"][key].get<int>());
            EXPECT_EQ(row[7 + s], count);
            counts += "<td class=\"number\">" + count + "</td>";
        }
        EXPECT_EQ(section.find(counts) != std::string::npos, !file["statusCounts"].is_null());
        EXPECT_EQ(
            section.find("Need attention (" + std::to_string(attention) + ")") != std::string::npos,
            attention != 0);
        EXPECT_EQ(
            section.find("Not carried over (" + std::to_string(lost) + ")") != std::string::npos,
            lost != 0);
        if (file["result"] == "saved") ++saved;
    }
    EXPECT_EQ(saved, files.size() - plant_.refused.size());
    // The plant lines of the files, in UTF-8 and escaped: the sister with '&' and '<'.
    EXPECT_NE(csv.find(",F\xC3\xB6rderband 4 & Co <Halle B>,"), std::string::npos);
    EXPECT_NE(csv.find(",\"K\xC3\xBChlung 5, \"\"S\xC3\xBC"
                       "d\"\"\","),
              std::string::npos);
    EXPECT_NE(html.find("F\xC3\xB6rderband 4 &amp; Co &lt;Halle B&gt;"), std::string::npos);
    EXPECT_NE(html.find("belt&amp;co-07.dnl"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// The plant with a decisions file for what a sister leaves waiting, in one call with --report and
// --json: each decision is applied exactly where its parameter waited without it (and then waits
// no more), not needed where it did not wait, and refused where its value fails the check; the
// targets hold the decided values, the logs and the report name the decisions file.
TEST_F(CliReport, DecisionsAppliedExactlyWhereParametersWaited) {
    const RunResult before = Convert({"--json"});
    const json baseline = json::parse(before.out)["files"];
    const std::pair<const char*, const char*> decided[] = {
        {"300.0", "1"},     {"309.0", "90.0"}, {"309.1", "90.0"},  {"2150.2", "5.00"},
        {"704.0", "1"},     {"704.1", "1"},    {"704.2", "1"},     {"759.0", "10.00"},
        {"759.1", "10.00"}, {"971.0", "0"},    {"2150.0", "5.00"}, {"2150.1", "5.00"},
        {"309.2", "150"},   // outside the limits: refused wherever it waits
        {"304.0", "380"}};  // converted in every sister: not needed
    json decisions = json::array();
    for (const auto& [key, value] : decided) decisions.push_back({{"key", key}, {"value", value}});
    testsupport::WriteBytes(dir_ / "sisters.json", json{{"decisions", decisions}}.dump());

    const RunResult run =
        Convert({"--json", "--decisions", "sisters.json", "--report", "plant.html"});
    const json files = json::parse(run.out)["files"];
    ASSERT_EQ(files.size(), baseline.size());
    const std::string html = ReadBytes(dir_ / "plant.html");
    EXPECT_NE(html.find("sisters.json"), std::string::npos);
    std::size_t applied = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const json& file = files[i];
        SCOPED_TRACE(file["source"].get<std::string>());
        if (file["statusCounts"].is_null()) {  // not converted: no decision is tried
            EXPECT_TRUE(file["decisions"].empty());
            continue;
        }
        std::set<std::string> waited;
        for (const json& a : baseline[i]["attention"]) {
            if (a["reason"] == "not converted" || a["reason"] == "message") waited.insert(a["key"]);
        }
        std::set<std::string> stillWaiting;
        for (const json& a : file["attention"]) stillWaiting.insert(a["key"]);
        ASSERT_EQ(file["decisions"].size(), std::size(decided));
        for (const json& d : file["decisions"]) {
            const std::string key = d["key"];
            const bool waits = waited.count(key) != 0;
            const std::string expected =
                !waits ? "not needed" : (key == "309.2" ? "refused" : "applied");
            EXPECT_EQ(d["result"], expected) << key;
            EXPECT_EQ(stillWaiting.count(key) != 0, expected == "refused") << key;
            if (expected == "applied") ++applied;
        }
        if (file["result"] != "saved") continue;
        const std::string log = ReadBytes(dir_ / file["log"].get<std::string>());
        EXPECT_EQ(log.find("Decision from sisters.json") != std::string::npos,
                  waited.count("300.0") != 0);
        if (waited.count("300.0") != 0) {
            const std::string target = ReadBytes(dir_ / file["target"].get<std::string>());
            EXPECT_NE(target.find("0300|000|00|               1\r\n"), std::string::npos);
        }
    }
    EXPECT_GT(applied, 30u * 10u);  // the sisters' waiting parameters were decided
}

// A report of a kind the command line does not write is a usage error naming the file and its
// extension; nothing is converted.
TEST_F(CliReport, AnotherExtensionIsAUsageError) {
    for (const char* report : {"plant.txt", "plant.pdf", "plant"}) {
        const RunResult run = Convert({"--report", report});
        EXPECT_EQ(run.status, 2) << report;
        EXPECT_NE(run.err.find(std::string("--report ") + report), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
        EXPECT_FALSE(fs::exists(dir_ / report));
    }
}

// A report never replaces a source, a target or a log of the batch: the run says which file it
// would have replaced, fails, and the file stays as it was.
TEST_F(CliReport, NeverWrittenOverAFileOfTheBatch) {
    fs::copy_file(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / "conveyor.dnl", dir_ / "drive.csv");
    const std::string source = ReadBytes(dir_ / "drive.csv");
    for (const char* report : {"drive.csv", "out/drive.csv", "./out/../drive.csv"}) {
        const RunResult run = RunCliIn(
            dir_.Path(),
            {"convert", "--registry", (fs::path(PARAMORPH_SAMPLES_DIR) / "tessaro.reg").string(),
             "--language", "eng", "--output-dir", "out", "--report", report, "drive.csv"});
        EXPECT_EQ(run.status, 1) << report;
        EXPECT_NE(run.err.find(std::string("The report ") + report + " would replace"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(ReadBytes(dir_ / "drive.csv"), source);
        // The target is the converted file, not a report.
        EXPECT_EQ(ReadBytes(dir_ / "out/drive.csv").rfind(";Date:", 0), 0u);
    }
}

#if defined(PARAMORPH_CHROMIUM) && defined(PARAMORPH_PDFTOTEXT)
// Runs a command line; true when it ended with status 0.
bool System(const std::string& command) { return std::system(command.c_str()) == 0; }

// The HTML report as a browser prints it on A4: every drive of the plant is named in the PDF's
// text, on pages of its own after the summary.
TEST_F(CliReport, BrowserPrintsEveryDrive) {
    const RunResult run = Convert({"--report", "plant.html"});
    ASSERT_EQ(run.status, 1) << run.err;
    const fs::path html = fs::absolute(dir_ / "plant.html");
    const fs::path pdf = dir_ / "plant.pdf";
    // As root the browser runs only without its sandbox.
    const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
    ASSERT_TRUE(System(std::string("\"") + PARAMORPH_CHROMIUM + "\" --headless --disable-gpu" +
                       sandbox + " --no-pdf-header-footer --user-data-dir=\"" +
                       (dir_ / "browser").string() + "\" --print-to-pdf=\"" + pdf.string() +
                       "\" \"file://" + html.string() + "\" >/dev/null 2>&1"));
    ASSERT_TRUE(System(std::string("\"") + PARAMORPH_PDFTOTEXT + "\" -enc UTF-8 \"" + pdf.string() +
                       "\" \"" + (dir_ / "plant.txt").string() + "\""));
    const std::string text = ReadBytes(dir_ / "plant.txt");
    const std::string count = std::to_string(plant_.sources.size());
    for (std::size_t i = 0; i < plant_.sources.size(); ++i) {
        const std::string heading =
            "Drive " + std::to_string(i + 1) + " of " + count + ": " + plant_.sources[i];
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    }
    EXPECT_GT(std::count(text.begin(), text.end(), '\f'), static_cast<long>(plant_.sources.size()));
}
#endif

}  // namespace
}  // namespace paramorph

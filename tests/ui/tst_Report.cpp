// File > Export Report... over the sample installation: the report of the window's drive as
// HTML and as PDF by the chosen file's type, names the report may not take, and a plant report
// of several drives as PDF (its text checked with pdftotext where that is installed).

#include <QAction>
#include <QMenu>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DocumentReport.h"
#include "app/MessageTable.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/DesktopSession.h"
#include "ui/frmParamorph.h"
#include "ui/report/ReportCommands.h"

using namespace paramorph;

namespace {

const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

// The text of a PDF file as pdftotext gives it; empty where pdftotext is not installed.
std::string PdfText(const std::filesystem::path& pdf) {
#ifdef PARAMORPH_PDFTOTEXT
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = std::string("\"") + PARAMORPH_PDFTOTEXT + "\" -enc UTF-8 \"" +
                                pdf.string() + "\" \"" + text.string() + "\"";
    if (std::system(command.c_str()) != 0) return "pdftotext failed";
    return testsupport::ReadBytes(text);
#else
    (void)pdf;
    return {};
#endif
}

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void exportsTheDriveAsHtmlOrPdf();
    void neverOverTheDrivesFiles();
    void plantReportAsPdfNamesEveryDrive();
    void plantWindowsExportAsksForTheFile();

private:
    QAction* Export() const;

    std::unique_ptr<uitest::Session> session_;
    testsupport::TempDir dir_;
};

void ReportTest::initTestCase() {
    if (!std::filesystem::exists(kSamples / "tessaro.reg"))
        QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    session_ = std::make_unique<uitest::Session>(std::move(registry));
    QVERIFY(session_->desktop->Start());
    session_->desktop->workflow().ChangeLanguage(1);
    QVERIFY(Export() != nullptr);
    QVERIFY(!Export()->isEnabled());  // no drive before a file is open
    std::filesystem::copy_file(kSamples / "dnl/conveyor.dnl", dir_ / "conveyor.dnl");
    QVERIFY(session_->desktop->workflow().OpenFile(PathText(dir_ / "conveyor.dnl")));
    QVERIFY(session_->desktop->workflow().Convert());
}

void ReportTest::cleanupTestCase() { session_.reset(); }

QAction* ReportTest::Export() const {
    frmParamorph& window = session_->desktop->Window();
    emit window.findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
    return window.findChild<QAction*>(QStringLiteral("mnuExportReport"));
}

void ReportTest::exportsTheDriveAsHtmlOrPdf() {
    QVERIFY(Export()->isEnabled());
    const std::string html = PathText(dir_ / "conveyor report.HTML");
    const std::string pdf = PathText(dir_ / "conveyor-report.pdf");
    session_->host.saveAnswers = {html, pdf};
    Export()->trigger();
    Export()->trigger();
    QVERIFY2(session_->host.errors.empty(),
             session_->host.errors.empty() ? "" : session_->host.errors.front().c_str());
    // The dialog offers both types and proposes NAME-report.html beside the source.
    QCOMPARE(session_->host.saveQuestions.back().filter,
             std::string("HTML report (*.html)|*.html|PDF document (*.pdf)|*.pdf"));
    QCOMPARE(session_->host.saveQuestions.back().initialName,
             PathText(dir_ / "conveyor-report.html"));
    const std::string page = testsupport::ReadBytes(html);
    QVERIFY(page.rfind("<!DOCTYPE html>", 0) == 0);
    QVERIFY(page.find("F\xC3\xB6rderband 3, Halle B") != std::string::npos);
    QVERIFY(page.find("Drive 1 of 1: conveyor.dnl") != std::string::npos);
    const std::string document = testsupport::ReadBytes(pdf);
    QVERIFY(document.rfind("%PDF-", 0) == 0);
    const std::string text = PdfText(pdf);
    if (!text.empty()) {
        QVERIFY2(text.find("Drive 1 of 1: conveyor.dnl") != std::string::npos, text.c_str());
        QVERIFY(text.find("F\xC3\xB6rderband 3, Halle B") != std::string::npos);
        QVERIFY(text.find("Need attention") != std::string::npos);
    }
}

void ReportTest::neverOverTheDrivesFiles() {
    const std::string source = PathText(dir_ / "conveyor.dnl");
    const std::string before = testsupport::ReadBytes(source);
    session_->host.errors.clear();
    session_->host.saveAnswers = {source, ""};  // refused, then cancelled
    Export()->trigger();
    QCOMPARE(session_->host.errors.size(), std::size_t{1});
    QVERIFY(session_->host.errors.front().find("would replace") != std::string::npos);
    QCOMPARE(testsupport::ReadBytes(source), before);
    // A name of another type is not written; the reason names the file.
    session_->host.errors.clear();
    const std::string other = PathText(dir_ / "report.txt");
    QVERIFY(!session_->desktop->Window().findChild<ReportCommands*>()->ExportTo(other).empty());
    QVERIFY(!std::filesystem::exists(dir_ / "report.txt"));
}

// What the plant window hands over: several drives, one PDF with a page per drive.
void ReportTest::plantReportAsPdfNamesEveryDrive() {
    std::vector<BatchFileResult> files(3, ReportOfDocument(session_->desktop->workflow()));
    files[1].source = "/plant/belt & <co>.dnl";
    files[2].source = "/plant/refused.dnl";
    files[2].outcome = BatchOutcome::NotConverted;
    files[2].statusCounts.reset();
    PlantReportInput input;
    input.files = files;
    input.created = session_->clock.Now();
    const std::string pdf = PathText(dir_ / "plant.pdf");
    QCOMPARE(WritePlantReport(pdf, input, session_->desktop->workflow().Context()), std::string());
    QVERIFY(testsupport::ReadBytes(pdf).rfind("%PDF-", 0) == 0);
    const std::string text = PdfText(pdf);
    if (text.empty()) QSKIP("pdftotext is not installed: the PDF's text is not checked");
    for (const char* heading : {"Drive 1 of 3: conveyor.dnl", "Drive 2 of 3: belt & <co>.dnl",
                                "Drive 3 of 3: refused.dnl"})
        QVERIFY2(text.find(heading) != std::string::npos, heading);
    // A page per drive after the summary: form feeds between pages.
    QVERIFY(std::count(text.begin(), text.end(), '\f') >= 4);
}

// The plant window's Export Report: three file types, never over a file of the plant, the
// decisions file named in the report.
void ReportTest::plantWindowsExportAsksForTheFile() {
    std::vector<BatchFileResult> files(2, ReportOfDocument(session_->desktop->workflow()));
    files[1].source = PathText(dir_ / "second.dnl");
    session_->host.errors.clear();
    session_->host.saveQuestions.clear();
    const std::string csv = PathText(dir_ / "plant.CSV");
    const std::string html = PathText(dir_ / "plant.html");
    session_->host.saveAnswers = {files[1].source, csv, html};
    AppContext& context = session_->desktop->workflow().Context();
    QVERIFY(ExportPlantReport(context, files, "sisters.json", PathText(dir_ / "p.html")));
    QCOMPARE(session_->host.errors.size(), std::size_t{1});  // the source, refused; then the CSV
    QVERIFY(session_->host.errors.front().find("second.dnl") != std::string::npos);
    QVERIFY(session_->host.saveQuestions.front().filter.find("|*.csv") != std::string::npos);
    const std::string table = testsupport::ReadBytes(csv);
    QVERIFY(table.rfind("\xEF\xBB\xBF", 0) == 0);
    QCOMPARE(std::count(table.begin(), table.end(), '\n'), 3L);
    QVERIFY(ExportPlantReport(context, files, "sisters.json", PathText(dir_ / "p.html")));
    QVERIFY(testsupport::ReadBytes(html).find("Decisions file: sisters.json") != std::string::npos);
    session_->host.saveAnswers = {""};  // cancelled: nothing written, no error
    QVERIFY(!ExportPlantReport(context, files, {}, PathText(dir_ / "p.html")));
    QCOMPARE(session_->host.errors.size(), std::size_t{1});
}

QTEST_MAIN(ReportTest)
#include "tst_Report.moc"

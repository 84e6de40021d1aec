/*
 * Writes conversion reports as HTML, PDF or CSV, the form following from the extension of the
 * path. The menu command makes a one-entry report from the window's workflow and hands it to
 * ExportPlantReport, which asks for the file name; ExportTo takes a path and asks nothing. Both
 * end in WritePlantReport, which renders the input and passes the bytes to WriteReportFile.
 * Failures travel as text, empty meaning success, and are shown through the Host only on the way
 * that has a dialog.
 */
#include "ui/report/ReportCommands.h"

#include <QAction>
#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <filesystem>

#include "app/AppContext.h"
#include "app/DocumentReport.h"
#include "app/Host.h"
#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "ui/frmParamorph.h"

namespace paramorph {

namespace {

namespace fs = std::filesystem;
namespace rm = report_messages;

// NAME-report.html beside the source NAME.dnl.
std::string ProposedReportName(const Workflow& workflow) {
    // stem() drops just the last extension, so plant/pump.v2.dnl gives plant/pump.v2-report.html.
    // The suffix is appended with += because operator/ would start a new path component.
    fs::path source = PathFromUtf8(workflow.SourceFile());
    fs::path name = source.stem();
    name += "-report.html";
    return PathText(source.parent_path() / name);
}

std::string Format(const AppContext& context, int number, std::string_view a, std::string_view b) {
    return ReplacePlaceholder(ReplacePlaceholder(context.GetText(number), "|1", a), "|2", b);
}

}  // namespace

ReportCommands::ReportCommands(frmParamorph& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("ReportCommands"));
    // A pointer, so that the lambda below can capture it by value and ask the live workflow at
    // each call.
    Workflow* const workflow = &window.workflow();
    export_ = window.AddCommand(window.Menu(MenuItem::mnuFile),
                                {QStringLiteral("mnuExportReport"),
                                 rm::ExportMenu,
                                 {},
                                 [this] { ExportReport(); },
                                 [workflow] { return workflow->SourceLoaded(); }},
                                window.Action(MenuItem::mnuLine1));
}

void ReportCommands::ExportReport() {
    Workflow& workflow = window_.workflow();
    if (!workflow.SourceLoaded()) {
        workflow.Context().host().ShowError(workflow.Context().GetText(rm::NoDrive));
        return;
    }
    // The span passed below views this local, which works because ExportPlantReport has finished
    // with it on return.
    const BatchFileResult file = ReportOfDocument(workflow);
    ExportPlantReport(workflow.Context(), std::span(&file, 1), {}, ProposedReportName(workflow),
                      false);
}

// Unlike ExportReport, this neither tests SourceLoaded nor compares `path` with the drive's own
// files; both are left to the caller.
std::string ReportCommands::ExportTo(const std::string& path) {
    const Workflow& workflow = window_.workflow();
    const BatchFileResult file = ReportOfDocument(workflow);
    PlantReportInput input;
    input.files = std::span<const BatchFileResult>(&file, 1);
    input.created = SystemClock().Now();
    return WritePlantReport(path, input, workflow.Context());
}

bool ExportPlantReport(AppContext& context, std::span<const BatchFileResult> files,
                       const std::string& decisionsFile, const std::string& proposedName,
                       bool withCsv) {
    Host& host = context.host();
    // The filter is a flat list of label|pattern pairs joined by "|"; with CSV it holds three
    // pairs, otherwise two.
    std::string filter =
        context.GetText(rm::HtmlFilter) + "|*.html|" + context.GetText(rm::PdfFilter) + "|*.pdf";
    if (withCsv) filter += "|" + context.GetText(rm::CsvFilter) + "|*.csv";
    const std::string path =
        host.GetSaveFileName(filter, proposedName, [&](const std::string& chosen) {
            // ReportReplaces names the file of the batch that `chosen` would overwrite, or
            // nothing. Returning true from this callback refuses the name, after the message has
            // said which file is in the way.
            const std::string taken = ReportReplaces(chosen, files);
            if (!taken.empty())
                host.ShowError(Format(context, rm::ReplacesBatchFile, chosen, taken));
            return !taken.empty();
        });
    if (path.empty()) return false;
    PlantReportInput input;
    input.files = files;
    // Taken after the dialog has closed, so time spent choosing a name does not make the report
    // look older.
    input.created = SystemClock().Now();
    input.decisionsFile = decisionsFile;
    const std::string error = WritePlantReport(path, input, context);
    if (!error.empty()) host.ShowError(error);
    return error.empty();
}

QByteArray PlantReportPdf(const PlantReportInput& input, const AppContext& context) {
    QBuffer buffer;
    // The writer lives in the inner block so that it is destroyed, and done with the buffer,
    // before the buffer is closed and its bytes are returned.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(QString::fromStdString(context.GetText(rm::Title)));
        writer.setCreator(QStringLiteral("Paramorph"));
        QTextDocument document;
        document.setHtml(
            QString::fromStdString(PlantReportHtml(input, context, ReportFlavour::RichText)));
        document.print(&writer);
    }
    buffer.close();
    return buffer.data();
}

std::string WritePlantReport(const std::string& path, const PlantReportInput& input,
                             const AppContext& context) {
    // The format is settled before anything is rendered, so an unknown extension returns the
    // message without touching the file.
    const std::optional<ReportFormat> format = ReportFormatOf(path);
    if (!format) {
        return Format(context, rm::NotWritten, path,
                      context.GetText(rm::HtmlFilter) + ", " + context.GetText(rm::PdfFilter));
    }
    if (*format == ReportFormat::Pdf) {
        const QByteArray pdf = PlantReportPdf(input, context);
        // The length is passed along because PDF data may contain zero bytes, which would cut off
        // a view made from the pointer alone.
        return WriteReportFile(path, std::string_view(pdf.constData(), pdf.size()), context);
    }
    return WriteReportFile(path,
                           *format == ReportFormat::Csv ? PlantReportCsv(input, context)
                                                        : PlantReportHtml(input, context),
                           context);
}

}  // namespace paramorph

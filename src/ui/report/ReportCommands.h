#pragma once

#include <QByteArray>
#include <QObject>
#include <string>

#include "app/PlantReport.h"

class QAction;

namespace paramorph {

class AppContext;
class frmParamorph;

// File > Export Report...: the conversion report of the drive the window shows, as HTML or PDF
// by the type of the chosen file. The entry is made by ReportOfDocument (app/DocumentReport.h).
class ReportCommands : public QObject {
    Q_OBJECT
public:
    // Adds its command to the window's File menu; lives as long as the window.
    explicit ReportCommands(frmParamorph& window);

    QAction* ExportAction() const { return export_; }

    // Writes the report of the window's drive to `path` (.html, .htm or .pdf); empty on
    // success, else why not, in the interface language.
    std::string ExportTo(const std::string& path);

private:
    void ExportReport();

    frmParamorph& window_;
    QAction* export_ = nullptr;
};

// Asks for a report file in the Host's save dialog (HTML, PDF or, with `withCsv`, CSV, by the
// chosen type), starting with `proposedName`; refuses a name of `files` (their sources, targets
// and logs) and asks again; writes the report of `files` and shows why when that fails. False
// when cancelled or not written. For the plant window: its drives, the decisions file applied.
bool ExportPlantReport(AppContext& context, std::span<const BatchFileResult> files,
                       const std::string& decisionsFile, const std::string& proposedName,
                       bool withCsv = true);

// The report as a PDF document: A4 pages made by Qt's rich text from the RichText variant of the
// HTML, every text selectable.
QByteArray PlantReportPdf(const PlantReportInput& input, const AppContext& context);

// Writes a report of `input` (a plant's batch or one drive) to `path`, whole or not at all: HTML
// (.html, .htm), PDF (.pdf) or CSV (.csv) by its extension. Empty on success, else why not, in
// the interface language, naming the file. For the plant window as well.
std::string WritePlantReport(const std::string& path, const PlantReportInput& input,
                             const AppContext& context);

}  // namespace paramorph

#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/BatchConversion.h"

namespace paramorph {

class AppContext;

// The conversion report handed to a plant's owner: what became of each drive of a batch (or of
// the one drive a window shows), as one self-contained HTML file (no script, no external
// reference, printable on A4) or as a CSV table with one row per drive. Every text is in the
// interface language of `context`; every text that comes from a file is escaped.

struct PlantReportInput {
    std::span<const BatchFileResult> files;  // in the order of the batch
    std::tm created{};                       // when the report was made
    std::string decisionsFile;               // the decisions file the batch applied; "": none
};

enum class ReportFlavour {
    // For browsers: the chart as inline SVG, a print style sheet for A4 pages.
    Browser,
    // For Qt's rich text (QTextDocument, which renders a subset of HTML and no SVG; the PDF
    // is made from it): the chart as bars of table cells, nothing but what it renders.
    RichText,
};

std::string PlantReportHtml(const PlantReportInput& input, const AppContext& context,
                            ReportFlavour flavour = ReportFlavour::Browser);

// RFC 4180: a header row, then one row per drive (source, plant line, drive type, firmware
// version, result, target, log, the count of each status, the counts of problems, of values not
// carried over, of decisions applied and refused); fields quoted where they hold a comma, a
// quote or a line break; lines end with CR LF; UTF-8 with a byte order mark.
std::string PlantReportCsv(const PlantReportInput& input, const AppContext& context);

// The plant's numbers as the report and the plant window sum them up, in this order: drives,
// saved, needing attention (a saved drive may need attention too), refused or not saved.
std::array<std::size_t, 4> PlantSummaryCounts(std::span<const BatchFileResult> files);

// The kind of report a file name asks for by its extension (".html", ".htm", ".csv", ".pdf", of
// any case); nullopt for another.
enum class ReportFormat { Html, Csv, Pdf };
std::optional<ReportFormat> ReportFormatOf(std::string_view path);

// `text` with &, <, >, " and ' as character references.
std::string EscapeHtml(std::string_view text);
// `text` as one CSV field: as it is, or in double quotes with every quote doubled.
std::string CsvField(std::string_view text);

// The file of `files` (a source, or the target or log a source was to get) that a report at
// `path` would replace; empty when none. Paths are compared whole (absolute, normalised).
std::string ReportReplaces(const std::string& path, std::span<const BatchFileResult> files);

// Writes `bytes` to `path`, replacing a file there only once all was written. Empty on success,
// else the reason in the interface language (naming the file).
std::string WriteReportFile(const std::string& path, std::string_view bytes,
                            const AppContext& context);

}  // namespace paramorph

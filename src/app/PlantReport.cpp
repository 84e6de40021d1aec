/*
 * Turns the results of a batch run into a report, as HTML for a browser or for rich text, or as
 * CSV, and writes finished bytes to a file. HtmlReport appends to one string from top to bottom:
 * head, summary, chart, then a section for each drive. Markup goes in through Add, while texts
 * from the input and the message table go through Text, which escapes them. The CSV part builds
 * its headings and rows in two functions that have to keep the same column order. Both formats
 * take their wording from Words, which reads the interface language from the context.
 */
#include "app/PlantReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "files/ReplacingFileWriter.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"

namespace paramorph {

namespace {

namespace rm = report_messages;

// Taken from the StatusCounts type, so the loops over the statuses follow it. The position of a
// status is also its index in kStatusColours and MsgStatusWords, so all three need the same order.
constexpr std::size_t kStatusCount = std::tuple_size_v<StatusCounts>;
// The colour of each status in the chart (not converted, converted, copied, entered, default,
// read-only).
constexpr std::array<std::string_view, kStatusCount> kStatusColours = {
    "#c62828", "#2e7d32", "#81c784", "#1565c0", "#f9a825", "#9e9e9e"};

// Texts of the interface language.
class Words {
public:
    // Keeps a reference, so the context has to outlive the object.
    explicit Words(const AppContext& context) : context_(context) {}
    std::string operator()(int number) const { return context_.GetText(number); }
    // Fills "|1" with a and then "|2" with b. When b is left out, a "|2" in the text is removed.
    std::string With(int number, std::string_view a, std::string_view b = {}) const {
        std::string text = ReplacePlaceholder(context_.GetText(number), "|1", a);
        return ReplacePlaceholder(text, "|2", b);
    }
    std::string Status(std::size_t status) const { return (*this)(MsgStatusWords[status]); }
    // The value of the enumerator is the index into OutcomeWords, so the order of BatchOutcome and
    // of the words has to agree.
    std::string Outcome(BatchOutcome outcome) const {
        return (*this)(rm::OutcomeWords[static_cast<int>(outcome)]);
    }
    // The HTML `lang` of the interface language ("de").
    std::string_view LanguageTag() const {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTags = {
            {{"deu", "de"}, {"eng", "en"}, {"esp", "es"}, {"fra", "fr"}, {"ita", "it"}}};
        // Goes from the language identifier to the language's code and from there to the tag. An
        // identifier that is not listed, or a code without a tag, ends at "de".
        for (const LanguageInfo& language : Languages()) {
            if (language.languageId != context_.UiLanguageId()) continue;
            for (const auto& [code, tag] : kTags)
                if (code == language.code) return tag;
        }
        return "de";
    }

private:
    const AppContext& context_;
};

// tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
std::string TimeText(const std::tm& moment) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", moment.tm_year + 1900,
                  moment.tm_mon + 1, moment.tm_mday, moment.tm_hour, moment.tm_min);
    return text;
}

// The file name of a path as the report names a drive.
std::string FileNameOf(const std::string& path) {
    // Accepts both kinds of separator, whichever comes last: "a\b/c.txt" gives "c.txt". A path
    // without a separator is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sum over all statuses, which sets the length of the drive's bar. Chart calls it for every
// file, also for those without statusCounts.
int Total(const BatchFileResult& file) {
    int total = 0;
    for (std::size_t s = 0; s < kStatusCount; ++s) total += file.StatusCount(static_cast<int>(s));
    return total;
}

std::size_t CountDecisions(const BatchFileResult& file, DecisionOutcome outcome) {
    return static_cast<std::size_t>(
        std::count_if(file.decisions.begin(), file.decisions.end(),
                      [&](const DecisionResult& d) { return d.outcome == outcome; }));
}

// --- HTML ----------------------------------------------------------------------------------

constexpr std::string_view kBrowserStyle = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 10pt; color: #111;
       margin: 1.5em; }
h1 { font-size: 18pt; margin: 0 0 0.2em 0; }
h2 { font-size: 13pt; margin: 0.8em 0 0.3em 0; border-bottom: 1px solid #888; }
h3 { font-size: 11pt; margin: 0.8em 0 0.3em 0; }
table { border-collapse: collapse; margin: 0.3em 0; }
th, td { border: 1px solid #bbb; padding: 2px 6px; text-align: left; vertical-align: top;
         overflow-wrap: anywhere; }
th { background: #eee; }
td.number, th.number { text-align: right; }
table.facts th { width: 12em; }
table.facts, table.list { width: 100%; }
table.summary td { font-size: 14pt; font-weight: bold; text-align: center; min-width: 7em; }
table.chart { width: 100%; table-layout: fixed; }
table.chart th, table.chart td { border: none; border-bottom: 1px solid #e4e4e4; }
table.chart th { font-weight: normal; background: none; width: 30%; white-space: nowrap;
                 overflow: hidden; text-overflow: ellipsis; }
table.chart td.bar { padding: 3px 4px; color: #666; }
table.chart td.number { width: 4em; }
table.chart svg { display: block; width: 100%; height: 14px; }
ul.legend { list-style: none; padding: 0; margin: 0.3em 0; }
ul.legend li { display: inline-block; margin-right: 1.5em; }
ul.legend svg { vertical-align: middle; }
p.meta { color: #444; margin: 0.2em 0; }
@page { size: A4; margin: 15mm 12mm; }
@media print {
  body { margin: 0; font-size: 9pt; }
  section.page { break-before: page; }
  tr, li { break-inside: avoid; }
  thead { display: table-header-group; }
  h2, h3 { break-after: avoid; }
  th { background: #eee; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  svg { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// Much shorter than the browser's style: table borders come from the attributes in Ruled and the
// bar colours from bgcolor in TableBar and Legend.
constexpr std::string_view kRichTextStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; }
h1 { font-size: 16pt; }
h2 { font-size: 12pt; }
h3 { font-size: 10pt; }
th { background-color: #eeeeee; text-align: left; }
td.number { text-align: right; }
)";

// Builds one report. Make moves the finished text out, so an object serves for a single call, and
// the input and the words have to outlive it.
class HtmlReport {
public:
    HtmlReport(const PlantReportInput& input, const Words& words, ReportFlavour flavour)
        : input_(input), words_(words), flavour_(flavour) {}

    std::string Make();

private:
    void Head();
    void Summary();
    void Chart();
    void ChartRow(const BatchFileResult& file, int widest);
    void BrowserBar(const BatchFileResult& file, int widest);
    void TableBar(const BatchFileResult& file, int widest);
    void Legend();
    void Drive(std::size_t index);
    void Facts(const BatchFileResult& file);
    void Counts(const BatchFileResult& file);
    void Attention(const BatchFileResult& file);
    void Decided(const BatchFileResult& file);
    void DecisionResults(const BatchFileResult& file);
    void NotCarriedOver(const BatchFileResult& file);
    void Messages(const BatchFileResult& file);

    // A table's start with a header row of the message texts `headings`.
    void TableStart(std::string_view cssClass, std::initializer_list<int> headings);
    // The cells are views. Strings made in the call's argument list live until the call is over,
    // and by then Row has copied them into html_.
    void Row(std::initializer_list<std::string_view> cells);
    // For anything that is not markup. A file name or message holding "<" or "&" would otherwise
    // change the structure of the page.
    void Text(std::string_view text) { html_ += EscapeHtml(text); }
    // Rich text draws no borders from the style sheet: they go with the table.
    std::string_view Ruled() const {
        return flavour_ == ReportFlavour::RichText
                   ? " border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-color: "
                     "#bbbbbb\""
                   : "";
    }
    // Appends as it stands, without escaping: for fixed markup, numbers and colours.
    void Add(std::string_view markup) { html_ += markup; }
    // The tag goes in unescaped, so it has to be a plain element name; the text is escaped.
    void Heading(std::string_view tag, std::string_view text) {
        html_.append("<").append(tag).append(">");
        Text(text);
        html_.append("</").append(tag).append(">\n");
    }

    const PlantReportInput& input_;
    const Words& words_;
    ReportFlavour flavour_;
    std::string html_;
};

// The chapters append in the order of the page, so moving a call moves that part of the report.
std::string HtmlReport::Make() {
    Head();
    Summary();
    Chart();
    for (std::size_t i = 0; i < input_.files.size(); ++i) Drive(i);
    Add("</body>\n</html>\n");
    // html_ is a member, so without std::move the return would copy the whole report.
    return std::move(html_);
}

void HtmlReport::Head() {
    Add("<!DOCTYPE html>\n<html lang=\"");
    Add(words_.LanguageTag());
    Add("\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    Text(words_(rm::Title));
    Add("</title>\n<style>");
    // Through Add and not Text: a style element does not decode entities, so escaping the quotes
    // around the font names would break the rules.
    Add(flavour_ == ReportFlavour::Browser ? kBrowserStyle : kRichTextStyle);
    Add("</style>\n</head>\n<body>\n");
    Heading("h1", words_(rm::Title));
    Add("<p class=\"meta\">");
    Text(words_.With(rm::Created, TimeText(input_.created)));
    Add("</p>\n");
    if (!input_.decisionsFile.empty()) {
        Add("<p class=\"meta\">");
        Text(words_.With(rm::DecisionsFile, input_.decisionsFile));
        Add("</p>\n");
    }
}

// The four headings stand in the order in which PlantSummaryCounts fills its array; a change to
// one needs the same change to the other.
void HtmlReport::Summary() {
    const std::array<std::size_t, 4> counts = PlantSummaryCounts(input_.files);
    TableStart("summary", {rm::Drives, rm::Saved, rm::NeedAttention, rm::RefusedOrNotSaved});
    Add("<tr>");
    for (std::size_t count : counts) {
        Add("<td>");
        Add(std::to_string(count));
        Add("</td>");
    }
    Add("</tr>\n</table>\n");
}

void HtmlReport::Chart() {
    Heading("h2", words_(rm::ChartTitle));
    Legend();
    // Starts at 1 because the bars divide by it: with no files, or with totals of 0, it would
    // otherwise be a division by zero. The maximum has to be known before the first row, hence the
    // two loops.
    int widest = 1;
    for (const BatchFileResult& file : input_.files) widest = std::max(widest, Total(file));
    Add("<table class=\"chart\" width=\"100%\">\n");
    for (const BatchFileResult& file : input_.files) ChartRow(file, widest);
    Add("</table>\n");
}

// One line of the chart: file name, bar, total. The widths of 30% and 62% leave the rest of the
// row to the number.
void HtmlReport::ChartRow(const BatchFileResult& file, int widest) {
    Add("<tr><th width=\"30%\">");
    Text(FileNameOf(file.source));
    Add("</th><td class=\"bar\" width=\"62%\">");
    if (!file.statusCounts) {
        // Nothing converted: what became of it in place of a bar.
        Text(words_.Outcome(file.outcome));
    } else if (flavour_ == ReportFlavour::Browser) {
        BrowserBar(file, widest);
    } else {
        TableBar(file, widest);
    }
    Add("</td><td class=\"number\">");
    // Without counts the cell stays empty, so a drive that was not converted does not look like
    // one with a total of 0.
    if (file.statusCounts) Add(std::to_string(Total(file)));
    Add("</td></tr>\n");
}

// One stacked bar as inline SVG: a segment per status, its length in proportion to the
// widest drive's total; each segment names its status and count on hover.
void HtmlReport::BrowserBar(const BatchFileResult& file, int widest) {
    Add("<svg viewBox=\"0 0 1000 14\" preserveAspectRatio=\"none\" role=\"img\">");
    double x = 0;
    for (std::size_t s = 0; s < kStatusCount; ++s) {
        const int count = file.StatusCount(static_cast<int>(s));
        // A segment of width 0 would show nothing, so it is left out together with its title.
        if (count == 0) continue;
        const double width = 1000.0 * count / widest;
        char rect[160];
        // The colour is copied into a std::string because %s needs a terminated string and a
        // string_view does not promise one.
        std::snprintf(rect, sizeof rect,
                      "<rect x=\"%.2f\" y=\"0\" width=\"%.2f\" height=\"14\" fill=\"%s\">", x,
                      width, std::string(kStatusColours[s]).c_str());
        Add(rect);
        Add("<title>");
        Text(words_.Status(s) + ": " + std::to_string(count));
        Add("</title></rect>");
        x += width;
    }
    Add("</svg>");
}

// The same bar as cells of a table, for rich text without SVG.
void HtmlReport::TableBar(const BatchFileResult& file, int widest) {
    Add("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\"><tr>");
    int used = 0;
    for (std::size_t s = 0; s < kStatusCount; ++s) {
        const int count = file.StatusCount(static_cast<int>(s));
        const int percent = count * 100 / widest;
        if (percent == 0) continue;
        used += percent;
        Add("<td width=\"" + std::to_string(percent) + "%\" bgcolor=\"");
        Add(kStatusColours[s]);
        Add("\">&nbsp;</td>");
    }
    // An uncoloured cell takes the rest, so the coloured ones keep their share of the row. In the
    // example of 66 and 33 it is 1% wide; for shorter bars it is what makes them shorter.
    if (used < 100) Add("<td width=\"" + std::to_string(100 - used) + "%\"></td>");
    Add("</tr></table>");
}

// Shows the statuses in the order of the bar's segments, as small drawings for the browser and as
// coloured cells for rich text, the same split as between BrowserBar and TableBar.
void HtmlReport::Legend() {
    if (flavour_ == ReportFlavour::Browser) {
        Add("<ul class=\"legend\">");
        for (std::size_t s = 0; s < kStatusCount; ++s) {
            Add("<li><svg width=\"12\" height=\"12\" viewBox=\"0 0 12 12\"><rect width=\"12\" "
                "height=\"12\" fill=\"");
            Add(kStatusColours[s]);
            Add("\"/></svg> ");
            Text(words_.Status(s));
            Add("</li>");
        }
        Add("</ul>\n");
        return;
    }
    Add("<table cellspacing=\"4\"><tr>");
    for (std::size_t s = 0; s < kStatusCount; ++s) {
        Add("<td bgcolor=\"");
        Add(kStatusColours[s]);
        Add("\">&nbsp;&nbsp;&nbsp;</td><td>");
        Text(words_.Status(s));
        Add("</td>");
    }
    Add("</tr></table>\n");
}

// Writes the section of one drive. The index counts from 0, while the heading and the id count
// from 1, so the first drive is "drive-1". Facts writes its table for any drive; the parts after
// it return without output when they have nothing to show.
void HtmlReport::Drive(std::size_t index) {
    const BatchFileResult& file = input_.files[index];
    const std::string number = std::to_string(index + 1);
    // A page of its own for each drive of a plant; one drive follows the summary. Rich text
    // knows no section: there the page break goes with the heading.
    const bool ownPage = input_.files.size() > 1;
    Add(ownPage ? "<section class=\"drive page\"" : "<section class=\"drive\"");
    Add(" id=\"drive-" + number + "\">\n");
    Add(ownPage && flavour_ == ReportFlavour::RichText ? "<h2 style=\"page-break-before: always\">"
                                                       : "<h2>");
    Text(words_.With(rm::DriveOf, number, std::to_string(input_.files.size())) + ": " +
         FileNameOf(file.source));
    Add("</h2>\n");
    Facts(file);
    Counts(file);
    Attention(file);
    Decided(file);
    DecisionResults(file);
    NotCarriedOver(file);
    Messages(file);
    Add("</section>\n");
}

// Target and log file are named only for a saved drive. Otherwise their rows stay, with an empty
// value, so the table has the same rows for each drive.
void HtmlReport::Facts(const BatchFileResult& file) {
    const bool saved = file.outcome == BatchOutcome::Saved;
    const BatchDriveInfo& drive = file.drive;
    const std::pair<int, std::string> facts[] = {
        {rm::SourceFile, file.source},
        {rm::TargetFile, saved ? file.target : std::string()},
        {rm::LogFile, saved ? file.log : std::string()},
        {rm::Plant, drive.plantLine},
        {rm::DriveType, drive.driveType},
        {rm::FirmwareVersion, VersionDisplayText(drive.driveVersion)},
        {rm::SourceDescriptions, VersionDisplayText(drive.sourceVersion)},
        {rm::TargetDescriptions, VersionDisplayText(drive.targetVersion)},
        {rm::Result, words_.Outcome(file.outcome)},
    };
    Add("<table class=\"facts\" width=\"100%\"");
    Add(Ruled());
    Add(">\n");
    for (const auto& [heading, value] : facts) {
        Add("<tr><th>");
        Text(words_(heading));
        Add("</th><td>");
        Text(value);
        Add("</td></tr>\n");
    }
    Add("</table>\n");
}

// The heading row and the value row run over the statuses in the same order and both end with the
// total, so a new column has to go into both.
void HtmlReport::Counts(const BatchFileResult& file) {
    if (!file.statusCounts) return;
    Add("<table class=\"counts\"");
    Add(Ruled());
    Add(">\n<thead><tr>");
    for (std::size_t s = 0; s < kStatusCount; ++s) {
        Add("<th class=\"number\">");
        Text(words_.Status(s));
        Add("</th>");
    }
    Add("<th class=\"number\">");
    Text(words_(rm::Total));
    Add("</th></tr></thead>\n<tr>");
    for (std::size_t s = 0; s < kStatusCount; ++s)
        Add("<td class=\"number\">" + std::to_string(file.StatusCount(static_cast<int>(s))) +
            "</td>");
    Add("<td class=\"number\">" + std::to_string(Total(file)) + "</td></tr>\n</table>\n");
}

void HtmlReport::Attention(const BatchFileResult& file) {
    if (file.problems.empty()) return;
    // The number comes from problemCount, a field of its own, and not from the length of the list
    // below.
    Heading("h3", words_(rm::NeedAttention) + " (" + std::to_string(file.problemCount) + ")");
    TableStart("list", {rm::Parameter, MsgColumnName, rm::Value, rm::Reason});
    for (const BatchProblem& p : file.problems)
        Row({p.key, p.name, p.value, words_(ReasonMessage(p.reason))});
    Add("</table>\n");
}

// As soon as one entry was decided, the whole list appears, including the entries decided by
// nobody. An empty list also ends here, since all_of is true for it.
void HtmlReport::Decided(const BatchFileResult& file) {
    // Until something was decided the list of what still needs attention says it all.
    if (std::all_of(file.decided.begin(), file.decided.end(),
                    [](const BatchDecided& d) { return d.by == DecidedBy::Nobody; }))
        return;
    Heading("h3", words_(rm::NeededAttention) + " (" + std::to_string(file.decided.size()) + ")");
    TableStart("list", {rm::Parameter, MsgColumnName, rm::Value, rm::DecidedBy});
    for (const BatchDecided& d : file.decided)
        Row({d.key, d.name, d.value, words_(rm::DecidedByWords[static_cast<int>(d.by)])});
    Add("</table>\n");
}

void HtmlReport::DecisionResults(const BatchFileResult& file) {
    if (file.decisions.empty()) return;
    Heading("h3", words_(rm::DecisionResults));
    TableStart("list", {rm::Parameter, MsgColumnName, rm::Value, rm::Result, rm::Reason});
    for (const DecisionResult& d : file.decisions) {
        // The reason is optional; without one the cell is empty, which keeps the row at five
        // columns.
        Row({d.key, d.name, d.value, words_(rm::DecisionOutcomeWords[static_cast<int>(d.outcome)]),
             d.reason ? words_(ReasonMessage(*d.reason)) : std::string()});
    }
    Add("</table>\n");
}

// Lists the values that were lost next to the defaults. As in Attention, the number in the heading
// is a separate field and not the length of the list.
void HtmlReport::NotCarriedOver(const BatchFileResult& file) {
    if (file.notCarriedOver.empty()) return;
    Heading("h3", words_(MsgNotCarriedOverHeading) + " (" +
                      std::to_string(file.notCarriedOverCount) + ")");
    TableStart("list", {rm::Parameter, MsgColumnName, rm::Value, MsgColumnDefault});
    for (const BatchLostValue& n : file.notCarriedOver)
        Row({n.key, n.name, n.value, n.defaultValue});
    Add("</table>\n");
}

void HtmlReport::Messages(const BatchFileResult& file) {
    if (file.messages.empty()) return;
    Heading("h3", words_(rm::Messages));
    Add("<ul class=\"messages\">\n");
    for (const std::string& message : file.messages) {
        Add("<li>");
        Text(message);
        Add("</li>\n");
    }
    Add("</ul>\n");
}

// Leaves the table open: the caller adds its rows and then the closing tag. The number of headings
// sets the number of cells each row should have.
void HtmlReport::TableStart(std::string_view cssClass, std::initializer_list<int> headings) {
    Add("<table class=\"");
    Add(cssClass);
    Add("\" width=\"100%\"");
    Add(Ruled());
    Add(">\n<thead><tr>");
    for (int heading : headings) {
        Add("<th>");
        Text(words_(heading));
        Add("</th>");
    }
    Add("</tr></thead>\n");
}

// Does not compare the number of cells with the headings, so both have to be changed together.
void HtmlReport::Row(std::initializer_list<std::string_view> cells) {
    Add("<tr>");
    for (std::string_view cell : cells) {
        Add("<td>");
        Text(cell);
        Add("</td>");
    }
    Add("</tr>\n");
}

// --- CSV -----------------------------------------------------------------------------------

void AppendCsvRow(std::string& csv, std::span<const std::string> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) csv += ',';
        csv += CsvField(fields[i]);
    }
    csv += "\r\n";
}

// Seven fixed columns, one for each status, then four counts. CsvRow fills the same positions, so
// a column added or moved here has to be added or moved there too.
std::vector<std::string> CsvHeadings(const Words& words) {
    std::vector<std::string> headings = {words(rm::SourceFile), words(rm::Plant),
                                         words(rm::DriveType),  words(rm::FirmwareVersion),
                                         words(rm::Result),     words(rm::TargetFile),
                                         words(rm::LogFile)};
    for (std::size_t s = 0; s < kStatusCount; ++s) headings.push_back(words.Status(s));
    for (int heading :
         {rm::NeedAttention, MsgNotCarriedOverHeading, rm::DecisionsApplied, rm::DecisionsRefused})
        headings.push_back(words(heading));
    return headings;
}

std::vector<std::string> CsvRow(const BatchFileResult& file, const Words& words) {
    const bool saved = file.outcome == BatchOutcome::Saved;
    std::vector<std::string> row = {file.source,
                                    file.drive.plantLine,
                                    file.drive.driveType,
                                    VersionDisplayText(file.drive.driveVersion),
                                    words.Outcome(file.outcome),
                                    saved ? file.target : std::string(),
                                    saved ? file.log : std::string()};
    for (std::size_t s = 0; s < kStatusCount; ++s) {
        // An empty field stands for a drive without counts, while 0 means that the drive was
        // counted and no parameter has this status.
        row.push_back(file.statusCounts ? std::to_string(file.StatusCount(static_cast<int>(s)))
                                        : std::string());
    }
    row.push_back(std::to_string(file.problemCount));
    row.push_back(std::to_string(file.notCarriedOverCount));
    row.push_back(std::to_string(CountDecisions(file, DecisionOutcome::Applied)));
    row.push_back(std::to_string(CountDecisions(file, DecisionOutcome::Refused)));
    return row;
}

}  // namespace

std::string PlantReportHtml(const PlantReportInput& input, const AppContext& context,
                            ReportFlavour flavour) {
    const Words words(context);
    // HtmlReport refers to words and input, and both live until Make has returned the text.
    return HtmlReport(input, words, flavour).Make();
}

std::string PlantReportCsv(const PlantReportInput& input, const AppContext& context) {
    const Words words(context);
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding. It has to be the
    // first thing in the file, ahead of the headings.
    std::string csv = "\xEF\xBB\xBF";
    AppendCsvRow(csv, CsvHeadings(words));
    for (const BatchFileResult& file : input.files) AppendCsvRow(csv, CsvRow(file, words));
    return csv;
}

// Chooses the format by the extension, in upper or lower case: "plant.HTM" is Html. Nothing is
// returned for other extensions, for none and for a name that ends with the dot.
std::optional<ReportFormat> ReportFormatOf(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: "v1.csv/report" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(path.substr(dot + 1));
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of a non-ASCII name can have where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "html" || extension == "htm") return ReportFormat::Html;
    if (extension == "csv") return ReportFormat::Csv;
    if (extension == "pdf") return ReportFormat::Pdf;
    return std::nullopt;
}

// Goes through the text once, so the "&" of an inserted entity is not escaped again: "a<b" becomes
// "a&lt;b". Both quote characters are covered, so the result also fits inside an attribute.
// Multi-byte UTF-8 characters pass unchanged, since none of their bytes equals one of the five
// characters.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside it: 5" pipe becomes "5"" pipe".
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

// Finds out whether a report written to the path would overwrite a source, target or log file of
// the batch. It returns the first such name as the result holds it, or an empty string when there
// is none. Both sides go through ComparablePath, so the comparison does not depend on how each was
// written. Empty names are skipped, as a result need not have a target or log.
std::string ReportReplaces(const std::string& path, std::span<const BatchFileResult> files) {
    const std::filesystem::path wanted = ComparablePath(PathFromUtf8(path));
    for (const BatchFileResult& file : files) {
        for (const std::string* name : {&file.source, &file.target, &file.log})
            if (!name->empty() && ComparablePath(PathFromUtf8(*name)) == wanted) return *name;
    }
    return {};
}

// Returns an empty string on success and otherwise a message for the user with the path and the
// writer's error. Commit runs only after a successful Write.
std::string WriteReportFile(const std::string& path, std::string_view bytes,
                            const AppContext& context) {
    ReplacingFileWriter writer(PathFromUtf8(path));
    if (writer.Write(bytes) && writer.Commit()) return {};
    return Words(context).With(report_messages::NotWritten, path, writer.Error());
}

// The counts are drives, saved, with problems, and not saved. The second and fourth add up to the
// first, while the third overlaps them: five drives, four of them saved and two of those with
// problems, give 5, 4, 2, 1.
std::array<std::size_t, 4> PlantSummaryCounts(std::span<const BatchFileResult> files) {
    std::array<std::size_t, 4> counts{files.size(), 0, 0, 0};
    for (const BatchFileResult& file : files) {
        if (file.outcome == BatchOutcome::Saved) ++counts[1];
        if (file.problemCount != 0) ++counts[2];
        if (file.outcome != BatchOutcome::Saved) ++counts[3];
    }
    return counts;
}

}  // namespace paramorph

#include "app/Review.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include "convert/CConvert.h"
#include "files/DnlFormat.h"
#include "files/DnlHeader.h"
#include "files/DnlLineReader.h"
#include "files/TextFileBuilder.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "model/RecordKey.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

// The fixed sources of connector and binector inputs carry the numbers 0 and 1.
bool IsFixedSource(std::int64_t number) { return number == 0 || number == 1; }

// "722:0", "722" or a number value: the referenced parameter number; nullopt when the text
// is no reference.
std::optional<std::int64_t> ReferencedNumber(const ParValue& value) {
    if (value.IsNumber()) {
        const double v = value.AsDouble();
        if (v < 0 || v != static_cast<double>(static_cast<std::int64_t>(v))) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (!value.IsText()) return std::nullopt;
    const std::string_view text = TrimSpaces(value.TextValue());
    const std::size_t colon = text.find(':');
    const std::string_view numberPart = text.substr(0, colon);
    std::int64_t number = 0;
    auto [end, error] =
        std::from_chars(numberPart.data(), numberPart.data() + numberPart.size(), number);
    if (error != std::errc() || end != numberPart.data() + numberPart.size() || number < 0)
        return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::string_view indexPart = text.substr(colon + 1);
        std::int64_t index = 0;
        auto [indexEnd, indexError] =
            std::from_chars(indexPart.data(), indexPart.data() + indexPart.size(), index);
        if (indexError != std::errc() || indexEnd != indexPart.data() + indexPart.size() ||
            index < 0)
            return std::nullopt;
    }
    return number;
}

// The bits of a bit-field value: the 0/1 text or the number; nullopt when it is neither.
std::optional<std::uint32_t> BitsOf(const ParValue& value) {
    if (value.IsNumber()) {
        const std::optional<std::int32_t> v = value.ToInt32();
        if (!v) return std::nullopt;
        return static_cast<std::uint32_t>(*v);
    }
    if (!value.IsText()) return std::nullopt;
    const std::string_view text = TrimSpaces(value.TextValue());
    if (text.empty() || text.size() > 32) return std::nullopt;
    if (text.find_first_not_of("01") != std::string_view::npos) return std::nullopt;
    return static_cast<std::uint32_t>(BitStringToLong(text));
}

bool FedByBadSource(const CParameterKR4& record) {
    const KR3List* sources = record.loginfo().PeekColKR3Objects();
    if (sources == nullptr) return false;
    return std::any_of(sources->begin(), sources->end(),
                       [](const CParameterKR3* source) { return source && source->BadValue(); });
}

bool SameValue(const CParameterKR3& record) {
    if (record.Value().IsNumber() && record.Default().IsNumber())
        return record.Value().AsDouble() == record.Default().AsDouble();
    return record.SValue() == record.SDefault();
}

}  // namespace

std::string_view ReasonKey(ProblemReason reason) {
    switch (reason) {
        case ProblemReason::NotConverted:
            return "not converted";
        case ProblemReason::Message:
            return "message";
        case ProblemReason::Limits:
            return "limits";
        case ProblemReason::Enumeration:
            return "enumeration";
        case ProblemReason::Bits:
            return "bits";
        case ProblemReason::Reference:
            return "reference";
        case ProblemReason::BadSourceValue:
            return "bad source value";
        case ProblemReason::UnknownParameter:
            return "unknown parameter";
        case ProblemReason::DuplicateKey:
            return "duplicate key";
        case ProblemReason::UnreadableLine:
            return "unreadable line";
        case ProblemReason::ValueTooWide:
            return "value too wide";
        case ProblemReason::MissingParameter:
            return "missing parameter";
        case ProblemReason::IncompleteLine:
            return "incomplete line";
        case ProblemReason::DamagedDescription:
            return "damaged description";
        case ProblemReason::LogMismatch:
            return "log mismatch";
    }
    return "";
}

int ReasonMessage(ProblemReason reason) {
    switch (reason) {
        case ProblemReason::NotConverted:
            return MsgReasonNotConverted;
        case ProblemReason::Message:
            return MsgReasonMessage;
        case ProblemReason::Limits:
            return MsgReasonLimits;
        case ProblemReason::Enumeration:
            return MsgReasonEnumeration;
        case ProblemReason::Bits:
            return MsgReasonBits;
        case ProblemReason::Reference:
            return MsgReasonReference;
        case ProblemReason::BadSourceValue:
            return MsgReasonBadSourceValue;
        case ProblemReason::UnknownParameter:
            return MsgReasonUnknownParameter;
        case ProblemReason::DuplicateKey:
            return MsgReasonDuplicateKey;
        case ProblemReason::UnreadableLine:
            return MsgReasonUnreadableLine;
        case ProblemReason::ValueTooWide:
            return MsgReasonValueTooWide;
        case ProblemReason::MissingParameter:
            return MsgReasonMissingParameter;
        case ProblemReason::IncompleteLine:
            return MsgReasonIncompleteLine;
        case ProblemReason::DamagedDescription:
            return MsgReasonDamagedDescription;
        case ProblemReason::LogMismatch:
            return MsgReasonLogMismatch;
    }
    return MsgReasonNotConverted;
}

bool HoldsMessage(const CParameterKR4& record, const ParValue& value) {
    if (!value.IsText()) return false;
    const std::string_view text = TrimSpaces(value.TextValue());
    if (text.empty()) return false;
    if (IsNumericFormat(record.DataType())) {
        std::optional<ParValue> parsed;
        std::string normalised;
        // Values in records, and in the files the program writes, carry the full stop.
        return !ParseValueTarget(record.DataType(), text, parsed, normalised, '.') || !parsed;
    }
    return text.find(' ') != std::string_view::npos;
}

std::optional<ProblemReason> ValueProblem(const CParameterKR4& record, const ParValue& value,
                                          const ColKR4Set& set, bool enumTextKnown) {
    if (HoldsMessage(record, value)) return ProblemReason::Message;
    if (HoldsNoValue(value)) {
        // Nothing to write where the description expects a value.
        if (record.DataType() != FormatNone) return ProblemReason::NotConverted;
        return std::nullopt;
    }
    ParValue numeric = value;
    if (value.IsText() && IsNumericFormat(record.DataType())) {
        std::optional<ParValue> parsed;
        std::string normalised;
        if (ParseValueTarget(record.DataType(), TrimSpaces(value.TextValue()), parsed, normalised,
                             '.') &&
            parsed)
            numeric = *parsed;
    }
    if (record.ParType2() == ParType2Enumeration && record.numberOfEnumLines() > 0) {
        if (!numeric.IsNumber()) return ProblemReason::Enumeration;
        const double v = numeric.AsDouble();
        if (!(v >= 0) || v > record.numberOfEnumLines() - 1 ||
            v != static_cast<double>(static_cast<std::int64_t>(v)) || !enumTextKnown)
            return ProblemReason::Enumeration;
    }
    const LimitCheck limits =
        CompareWithLimits(record.DataType(), numeric, record.LowerLimit(), record.UpperLimit());
    if (limits == LimitCheck::BelowMin || limits == LimitCheck::AboveMax)
        return ProblemReason::Limits;
    if (record.ParType2() == ParType2BitField && record.numberOfEnumLines() > 1) {
        const std::optional<std::uint32_t> bits = BitsOf(value);
        if (!bits) return ProblemReason::Bits;
        const int width = record.numberOfEnumLines() / 2;
        if (width < 32 && (*bits >> width) != 0) return ProblemReason::Bits;
    }
    if (record.IsConnectorIn() || record.IsBinectorIn()) {
        const std::optional<std::int64_t> number = ReferencedNumber(value);
        if (!number) return ProblemReason::Reference;
        if (!IsFixedSource(*number) &&
            (*number > INT32_MAX ||
             !set.Contains(RecordKey(static_cast<std::int32_t>(*number), 0))))
            return ProblemReason::Reference;
    }
    return std::nullopt;
}

std::optional<ProblemReason> RecordProblem(const CParameterKR4& record, const ColKR4Set& set) {
    // Its description or default came from a damaged description file: whatever it holds, also
    // when read-only, cannot be relied on.
    if (record.DescriptionDamaged()) return ProblemReason::DamagedDescription;
    // A value that does not fit its field is written as a blank field, whoever set it.
    const bool tooWide = CodePageLength(record.SValue()) > kDnlValueWidth;
    if (record.ReadOnly())
        return tooWide ? std::optional(ProblemReason::ValueTooWide) : std::nullopt;
    const int status = record.loginfo().ParType();
    if (status == ParTypeNotConverted) {
        return FedByBadSource(record) ? ProblemReason::BadSourceValue : ProblemReason::NotConverted;
    }
    // A default taken where the old drive had a value that could not be read: the default is
    // no conversion of it.
    if (status == ParTypeDefault && FedByBadSource(record)) return ProblemReason::BadSourceValue;
    // The record read the text of its value when the value was written: an enumeration
    // value without a text is none of the listed values.
    const bool enumTextKnown = record.ParType2() != ParType2Enumeration ||
                               record.enumTextSource() == nullptr || !record.valueText().empty();
    if (auto reason = ValueProblem(record, record.Value(), set, enumTextKnown)) return reason;
    if (tooWide) return ProblemReason::ValueTooWide;
    return std::nullopt;
}

std::vector<Problem> FindProblems(const ColKR4Set& set) {
    std::vector<Problem> problems;
    problems.reserve(set.Count());  // at most one per record; what is not used is never touched
    for (const CParameterKR4& record : set) {
        const std::optional<ProblemReason> reason = RecordProblem(record, set);
        if (!reason) continue;
        problems.push_back(
            {record.key(), record.text(), record.SValue(), record.loginfo().ParType(), *reason});
    }
    return problems;
}

std::vector<std::size_t> CountByReason(const std::vector<Problem>& problems) {
    std::vector<std::size_t> counts(static_cast<std::size_t>(kLastProblemReason) + 1);
    for (const Problem& problem : problems) ++counts[static_cast<std::size_t>(problem.reason)];
    return counts;
}

std::vector<NotCarriedOver> FindNotCarriedOver(const ColKR3Set& set,
                                               const std::vector<int>& readNumbers) {
    std::vector<NotCarriedOver> result;
    result.reserve(set.Count());  // at most one per record; what is not used is never touched
    for (const CParameterKR3& record : set) {
        if (record.ReadOnly() || record.SValue().empty() || SameValue(record)) continue;
        if (record.index() == 0 &&
            std::binary_search(readNumbers.begin(), readNumbers.end(), record.number()))
            continue;
        result.push_back({.key = record.key(),
                          .value = record.SValue(),
                          .defaultValue = record.SDefault(),
                          .name = record.text()});
    }
    return result;
}

std::vector<NotCarriedOver> FindNotCarriedOver(const ColKR3Set& set) {
    static const std::vector<int> readNumbers = CConvert::SourcesReadByRules();
    return FindNotCarriedOver(set, readNumbers);
}

namespace {

// Opens the file for reading by lines: `ok` tells whether it could be opened, `error` why not.
template <class Result>
bool OpenLines(DnlLineReader& reader, const std::filesystem::path& file, Result& result) {
    std::error_code ec;
    result.ok = reader.Open(file, ec);
    if (!result.ok) result.error = ec.message();
    return result.ok;
}

}  // namespace

TargetFileHeader ReadTargetFileHeader(const std::filesystem::path& file) {
    TargetFileHeader result;
    DnlLineReader reader;
    if (!OpenLines(reader, file, result)) return result;
    DnlHeaderReader header(HeaderLayout::Labelled);
    bool hasR112 = false;
    std::string line;
    while (reader.Next(line)) {
        if (header.Take(reader.LineNumber(), line)) continue;
        // A device type of either generation tells it: r112 is not looked for.
        if (header.Header().generation != GenerationUnknown) break;
        if (ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth) == kDriveTypeParameter &&
            ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth) == 0) {
            hasR112 = true;
            break;
        }
    }
    const DnlHeader& read = header.Header();
    result.driveLine = read.driveLine == DriveLineVector ? DriveLineVector : DriveLineStandard;
    result.version = read.version;
    result.generation3 = read.generation == Generation3 || hasR112;
    return result;
}

namespace {

// The "|00|" field of a DNL parameter line, columns 9 to 12.
constexpr std::size_t kFieldMarkColumn = 9;
constexpr std::string_view kFieldMark = "|00|";
constexpr std::size_t kLineLength = kDnlValueColumn - 1 + kDnlValueWidth;

// The problems of a checked file: of each reason the first kMaxListedFileProblems are listed
// and the rest counted, so that memory stays bounded whatever the file's size.
class FileProblemList {
public:
    void Add(FileProblem problem) {
        if (++perReason_[static_cast<std::size_t>(problem.reason)] <= kMaxListedFileProblems)
            problems_.push_back(std::move(problem));
    }

    // The listed problems, then for each reason with more one entry that counts the rest.
    std::vector<FileProblem> Take() && {
        for (std::size_t reason = 0; reason < perReason_.size(); ++reason) {
            if (perReason_[reason] <= kMaxListedFileProblems) continue;
            FileProblem more;
            more.reason = static_cast<ProblemReason>(reason);
            more.notListed = perReason_[reason] - kMaxListedFileProblems;
            problems_.push_back(std::move(more));
        }
        return std::move(problems_);
    }

private:
    std::vector<FileProblem> problems_;
    std::vector<std::size_t> perReason_ =
        std::vector<std::size_t>(static_cast<std::size_t>(kLastProblemReason) + 1, 0);
};

// The value-based problem of a value field read as the value of a writable record.
std::optional<ProblemReason> FieldProblem(CParameterKR4& record, const std::string& value,
                                          const ColKR4Set& set) {
    ParValue asValue = ParValue::Text(value);
    std::optional<ParValue> parsed;
    std::string normalised;
    if (!value.empty() && ParseValueTarget(record.DataType(), value, parsed, normalised, '.') &&
        parsed)
        asValue = *parsed;
    return ValueProblem(record, asValue, set, EnumTextKnown(record, asValue));
}

// The lines of a target file checked one at a time against a target set.
class TargetFileChecker {
public:
    explicit TargetFileChecker(const ColKR4Set& set) : set_(set), recordSeen_(set.Count(), false) {}

    // A line that is neither a comment line nor blank.
    void CheckLine(const std::string& line, std::size_t lineNumber, bool lineWasCut);

    // The problems found, with every parameter of the set the file did not give.
    std::vector<FileProblem> Finish() &&;

private:
    // Marks the key as seen; true when it was seen before.
    bool SeenBefore(std::int32_t number, std::int32_t index);

    // Keys seen so far: a number of four digits and an index of three give at most 10^7 keys,
    // one bit each.
    static constexpr std::size_t kKeySpace = 10'000'000;

    const ColKR4Set& set_;
    FileProblemList problems_;
    std::vector<bool> seen_ = std::vector<bool>(kKeySpace, false);
    std::vector<bool> recordSeen_;
};

bool TargetFileChecker::SeenBefore(std::int32_t number, std::int32_t index) {
    const std::size_t keyId =
        static_cast<std::size_t>(number) * 1000 + static_cast<std::size_t>(index);
    if (keyId >= kKeySpace) return false;
    if (seen_[keyId]) return true;
    seen_[keyId] = true;
    return false;
}

void TargetFileChecker::CheckLine(const std::string& line, std::size_t lineNumber,
                                  bool lineWasCut) {
    const std::optional<std::int32_t> number =
        ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
    const std::optional<std::int32_t> index =
        ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
    if (!number || !index || *number < 0 || *index < 0 || line.size() < kDnlValueColumn - 1 ||
        line[kDnlNumberWidth] != '|' ||
        ColumnText(line, kFieldMarkColumn, kFieldMark.size()) != kFieldMark) {
        problems_.Add(
            {lineNumber, {}, line.substr(0, kMaxShownLine), ProblemReason::UnreadableLine});
        return;
    }
    const std::string key = ParameterKey(*number, *index);
    // The whole value as the line holds it, also where it runs on past its field.
    const std::string shown(
        TrimSpaces(std::string_view(line).substr(kDnlValueColumn - 1)).substr(0, kMaxShownLine));
    if (SeenBefore(*number, *index)) {
        problems_.Add({lineNumber, key, shown, ProblemReason::DuplicateKey});
        return;
    }
    const std::size_t position = set_.PositionOf(key);
    if (position == set_.Count()) {
        problems_.Add({lineNumber, key, shown, ProblemReason::UnknownParameter});
        return;
    }
    recordSeen_[position] = true;
    // Every line of a written file fills the value field: the value is right-aligned, so
    // a shorter line lost the end of its value.
    if (line.size() < kLineLength || lineWasCut) {
        problems_.Add({lineNumber, key, shown,
                       lineWasCut ? ProblemReason::ValueTooWide : ProblemReason::IncompleteLine});
        return;
    }
    if (!TrimSpaces(TextAfterValueField(line)).empty()) {
        problems_.Add({lineNumber, key, shown, ProblemReason::ValueTooWide});
        return;
    }
    CParameterKR4& record = set_.At(position);
    if (record.ReadOnly()) return;
    const std::string value(TrimSpaces(ColumnText(line, kDnlValueColumn, kDnlValueWidth)));
    if (const std::optional<ProblemReason> reason = FieldProblem(record, value, set_))
        problems_.Add({lineNumber, key, value, *reason});
}

std::vector<FileProblem> TargetFileChecker::Finish() && {
    // A whole file holds every parameter of its description set.
    for (std::size_t position = 0; position < recordSeen_.size(); ++position) {
        if (recordSeen_[position]) continue;
        problems_.Add({0, set_.At(position).key(), {}, ProblemReason::MissingParameter});
    }
    return std::move(problems_).Take();
}

}  // namespace

TargetFileCheck CheckTargetFile(const std::filesystem::path& file, const ColKR4Set& set) {
    TargetFileCheck result;
    DnlLineReader reader;
    if (!OpenLines(reader, file, result)) return result;
    TargetFileChecker checker(set);
    std::string line;
    while (reader.Next(line)) {
        if (IsCommentLine(line) || TrimSpaces(line).empty()) continue;
        checker.CheckLine(line, reader.LineNumber(), reader.LineWasCut());
    }
    result.problems = std::move(checker).Finish();
    return result;
}

std::string DisplayKey(const CParameterKR4& record) {
    return (record.ReadOnly() ? "r" : "P") + record.key();
}

// An enumeration value read from a file or given as a decision is one of the listed values only
// when the description gives a text for it.
bool EnumTextKnown(CParameterKR4& record, const ParValue& value) {
    if (record.ParType2() != ParType2Enumeration || record.enumTextSource() == nullptr ||
        !value.IsNumber())
        return true;
    const double v = value.AsDouble();
    const std::vector<CEnumBitText> texts = record.GetEnumBitTexts();
    return std::any_of(texts.begin(), texts.end(), [v](const CEnumBitText& text) {
        return text.Value == v && !TrimSpaces(text.Text1).empty();
    });
}

}  // namespace paramorph

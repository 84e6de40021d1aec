/*
 * Reads two parameter files into tables of values by key, walks both tables in key order and
 * yields one row per key that says equal, changed or found on one side only. Reading stops at the
 * first line that refuses the file, and the result carries the error with its line, which
 * ReadErrorText turns into a message. A loaded description set can supply names, units, value
 * formats and enumeration texts; the format decides whether two values compare as numbers, bits or
 * plain text. A side may also be built from a target set in memory, after which it goes through
 * the same walk.
 */
#include "app/DnlCompare.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "app/AppContext.h"
#include "app/Host.h"
#include "description/BinaryFile.h"
#include "description/CodePage1252.h"
#include "description/SourceDescription.h"
#include "files/DnlHeader.h"
#include "files/DnlLineReader.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

// Columns count from 1, so a field of 16 starting at column 13 ends at 13 + 16 - 1 = 28. The same
// number is the zero-based offset of the first character after the field, which is how
// TakeValueLine uses it in substr.
constexpr std::size_t kLineLength = kDnlValueColumn + kDnlValueWidth - 1;  // 28

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A decimal number with optional sign and decimals, full stop as separator, nothing else.
std::optional<double> ReadNumber(std::string_view text) {
    // std::from_chars takes a leading minus but no leading plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The character check keeps out forms that std::from_chars would accept by itself, such as
    // "1e5", "inf" and "nan"; those stay plain text for the comparison.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1-2" passes the character check, but parsing stops after
    // the 1, so it is no number.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr std::int32_t kNumberCount = 10000;  // four digits
constexpr std::int32_t kIndexCount = 1000;    // three digits

// Guards the bit position computed in Seen. Without it, number 1 with index 1000 would give bit
// 2000, which belongs to number 2 with index 0.
bool InKeyRange(std::int32_t number, std::int32_t index) {
    return number >= 0 && number < kNumberCount && index >= 0 && index < kIndexCount;
}

// Room for about as many values as the file has lines of 30 bytes (28 columns and CR LF), but
// never more than there are keys.
std::size_t ExpectedValueCount(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is only a hint for Reserve, so a failure here costs some regrowth and no data.
    if (error) return 0;
    constexpr std::uintmax_t kLineBytes = 30;
    constexpr std::uintmax_t kKeys = static_cast<std::uintmax_t>(kNumberCount) * kIndexCount;
    // The added 1 covers a last line without its line end: 95 bytes give 95 / 30 + 1 = 4 places.
    // The cap keeps a huge file from reserving more than the 10^7 keys could fill.
    return static_cast<std::size_t>(std::min(size / kLineBytes + 1, kKeys));
}

bool IsBitText(std::string_view text) {
    // The limit of 32 digits matches the 32-bit words DifferingBits works on. An empty text is no
    // bit text, so a blank value never counts as zero.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

}  // namespace

// Tests and marks in one step, so a second call for the same key returns true. Keys outside the
// four and three digit range have no bit and are searched for one by one in a list, which gets
// slower with each such key.
bool DnlValueTable::Seen(std::int32_t number, std::int32_t index) {
    if (!InKeyRange(number, index)) {
        const std::pair<std::int32_t, std::int32_t> key{number, index};
        if (std::find(seenOutside_.begin(), seenOutside_.end(), key) != seenOutside_.end())
            return true;
        seenOutside_.push_back(key);
        return false;
    }
    // Made only when the first key within range arrives, so an empty table costs nothing. It then
    // has 10^7 / 64 = 156250 words, 1.25 MB, and is not resized again.
    if (seen_.empty())
        seen_.resize((static_cast<std::size_t>(kNumberCount) * kIndexCount + 63) / 64);
    // Number 1 with index 5 gives 1 * 1000 + 5 = 1005, which is bit 45 of word 15.
    const auto bit =
        static_cast<std::size_t>(number) * kIndexCount + static_cast<std::size_t>(index);
    std::uint64_t& word = seen_[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    const bool was = (word & mask) != 0;
    word |= mask;
    return was;
}

// The key is marked before the value is stored, so each accepted key has exactly one entry and the
// first value given stays. The size that decides where the value goes is in bytes: 16 characters
// with one two-byte letter among them take 17 bytes and go to `outside_`.
bool DnlValueTable::Add(std::int32_t number, std::int32_t index, std::string_view value) {
    if (Seen(number, index)) return false;
    Stored stored{number, index, 0, {}};
    if (value.size() <= kInlineBytes) {
        stored.size = static_cast<std::uint8_t>(value.size());
        std::copy(value.begin(), value.end(), stored.bytes);
    } else {
        stored.size = kOutside;
        const auto at = static_cast<std::uint32_t>(outside_.size());
        // `bytes` follows a one-byte field and is not aligned for a 32-bit number, so the position
        // is copied in and out with memcpy rather than through a cast pointer.
        std::memcpy(stored.bytes, &at, sizeof at);
        outside_.emplace_back(value);
    }
    if (!entries_.empty()) {
        const Stored& last = entries_.back();
        // Comparing with the last entry is enough: while `sorted_` is true, the last entry has the
        // highest key. Once false, the flag stays so until SortByKey runs, and a table filled in
        // key order is never sorted.
        if (std::pair(last.number, last.index) > std::pair(number, index)) sorted_ = false;
    }
    entries_.push_back(stored);
    return true;
}

// For a short value the view points into `stored` itself, so the argument must be the entry inside
// `entries_`; a view into a local copy would outlive its characters.
std::string_view DnlValueTable::ValueOf(const Stored& stored) const {
    if (stored.size != kOutside) return std::string_view(stored.bytes, stored.size);
    std::uint32_t at = 0;
    std::memcpy(&at, stored.bytes, sizeof at);
    return outside_[at];
}

// Works on mutable members, so the first read after unordered additions rearranges `entries_` even
// through a const reference. Threads sharing a table need that first read done before they start.
// Keys are unique, so the order std::sort gives is fully determined.
void DnlValueTable::SortByKey() const {
    if (sorted_) return;
    std::sort(entries_.begin(), entries_.end(), [](const Stored& x, const Stored& y) {
        return std::pair(x.number, x.index) < std::pair(y.number, y.index);
    });
    sorted_ = true;
}

DnlValueTable::Entry DnlValueTable::At(std::size_t position) const {
    // Sorting comes before the entry is looked up, because sorting moves the entries and with them
    // the bytes that views of short values point to.
    SortByKey();
    const Stored& stored = entries_[position];
    return {stored.number, stored.index, ValueOf(stored)};
}

std::optional<std::string_view> DnlValueTable::Find(std::int32_t number, std::int32_t index) const {
    SortByKey();
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair(number, index),
                                     [](const Stored& stored, const auto& key) {
                                         return std::pair(stored.number, stored.index) < key;
                                     });
    // lower_bound stops at the first key that is not smaller, which may be a larger key or the
    // end, so the key found is checked again.
    if (it == entries_.end() || it->number != number || it->index != index) return std::nullopt;
    return ValueOf(*it);
}

namespace {

// Hands the result back so that the caller can add the key in the same statement.
DnlReadResult& RefuseAt(DnlReadResult& result, DnlReadError error, std::size_t line) {
    result.error = error;
    result.line = line;
    return result;
}

// A line that is neither a comment nor blank: its value goes into the table (and r112 of index
// 0 into `r112`). False when the line refuses the file; `result` then says why.
bool TakeValueLine(std::string_view line, std::size_t lineNumber, bool lineWasCut,
                   DnlReadResult& result, std::optional<std::int32_t>& r112) {
    const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
    const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
    // A line needs at least column 13 to count as a parameter line. If it gets that far with only
    // blanks in the field, the parameter is kept with an empty value, which differs from a missing
    // key.
    if (!number || !index || line.size() < kDnlValueColumn) {
        RefuseAt(result, DnlReadError::NotParameterLine, lineNumber);
        return false;
    }
    // The value is columns 13 to 28, as the conversion reads it. Text after them is a value
    // wider than its field ("13950" would read as 1395) or something that belongs to no
    // value: either way the line cannot be read as it was meant.
    const bool restIsBlank = line.size() <= kLineLength || IsBlank(line.substr(kLineLength));
    // This comes before the value is stored, so a refused line leaves nothing in the table. A line
    // the reader reports as cut is refused too, even if the part that is left ends in blanks.
    if (!restIsBlank || lineWasCut) {
        RefuseAt(result, DnlReadError::ValueTooWide, lineNumber).key =
            ParameterKey(*number, *index);
        return false;
    }
    // The field is cut out by column before the conversion, because one byte of code page 1252 can
    // become several bytes in UTF-8 and would shift the columns.
    const std::string value =
        Cp1252ToUtf8(TrimSpaces(ColumnText(line, kDnlValueColumn, kDnlValueWidth)));
    // The second line of a key refuses the file even when both lines give the same value.
    if (!result.content.values.Add(*number, *index, value)) {
        RefuseAt(result, DnlReadError::DuplicateKey, lineNumber);
        return false;
    }
    if (*number == kDriveTypeParameter && *index == 0) r112 = ReadWholeNumber(value);
    return true;
}

// The generation and drive line of a file read whole: as its header's device type names them,
// else by r112 (only generation-3 drives have it). False when the device type names no KORVEL
// drive; `result` then says so.
bool TakeGeneration(const DnlHeader& header, std::optional<std::int32_t> r112,
                    DnlReadResult& result) {
    DnlContent& content = result.content;
    // Checked first, so that an r112 in the file of another device cannot turn it into a
    // generation-3 drive.
    if (header.NamesOtherDevice()) {
        RefuseAt(result, DnlReadError::NotKorvel, kDeviceTypeLine);
        return false;
    }
    if (header.hasDeviceType) {
        content.generation = header.generation;
        content.driveLine = header.driveLine;
    }
    // A header that names generation 4 wins over r112. Otherwise r112 settles generation 3, and
    // its drive line replaces the header's: a generation-3 header for the standard line with r112
    // = 6 ends as the vector line. If r112 names no drive line, the header's stays. With neither
    // source the generation remains unknown.
    if (r112 && content.generation != Generation4) {
        content.generation = Generation3;
        if (const int driveLine = DriveLineOfDriveType(*r112); driveLine != DriveLineNone)
            content.driveLine = driveLine;
    }
    return true;
}

}  // namespace

// How much of the content is filled depends on where reading ends. The name is set from the start
// and the header lines once the loop is over, even for a refused file; the version is set only
// when there is no error. Callers must look at `error` before using the rest.
DnlReadResult ReadDnlForCompare(const std::filesystem::path& path) {
    DnlReadResult result;
    DnlContent& content = result.content;
    content.name = PathText(path);

    DnlLineReader reader;
    std::error_code error;
    if (!reader.Open(path, error)) {
        result.error = DnlReadError::CannotOpen;
        return result;
    }
    std::string line;
    if (!reader.Next(line)) {
        result.error = DnlReadError::Empty;
        return result;
    }
    content.values.Reserve(ExpectedValueCount(path));
    DnlHeaderReader header;
    std::optional<std::int32_t> r112;
    bool refused = false;
    do {
        // Take comes first in the condition so that the header reader gets each line with its
        // number, comment lines included. `continue` in a do-while jumps to the condition at the
        // bottom, so the next line is still read.
        if (header.Take(reader.LineNumber(), line) || IsCommentLine(line) || IsBlank(line))
            continue;
        refused = !TakeValueLine(line, reader.LineNumber(), reader.LineWasCut(), result, r112);
    } while (!refused && reader.Next(line));
    content.hasHeader = header.Header().present;
    content.header = header.Header().lines;
    if (refused) return result;

    // Checked before the generation, so a file of another device without any values is reported as
    // having no parameters.
    if (content.values.Empty()) {
        result.error = DnlReadError::NoParameters;
        return result;
    }
    if (!TakeGeneration(header.Header(), r112, result)) return result;
    content.version = header.Header().version;
    return result;
}

std::optional<ParameterFacts> SourceSetDescription::Facts(std::string_view key) const {
    const CParameterKR3* record = set_.Find(key);
    if (record == nullptr) return std::nullopt;
    return ParameterFacts{record->text(), record->dimension(), record->DataType()};
}

std::optional<ParameterFacts> TargetSetDescription::Facts(std::string_view key) const {
    const CParameterKR4* record = set_.Find(key);
    if (record == nullptr) return std::nullopt;
    std::string name = record->text();
    // An indexed parameter with the text "Ramp" and the index text "Up" is named "Ramp: Up"; an
    // empty index text adds no colon.
    if (record->isIndexed() && !record->IndexText().empty()) name += ": " + record->IndexText();
    return ParameterFacts{std::move(name), record->dimension(), record->DataType()};
}

// Gives "" for an unknown key, a parameter without enumeration lines, a bit field, an empty value
// and a value the record rejects. ShownValue then leaves out the brackets.
std::string TargetSetDescription::ValueText(std::string_view key, std::string_view value) const {
    const CParameterKR4* record = set_.Find(key);
    if (record == nullptr || record->numberOfEnumLines() <= 0 || record->DataType() == FormatBits ||
        value.empty())
        return {};
    // A copy takes the value, so that the set's own record keeps what it holds.
    CParameterKR4 probe(*record);
    probe.SetSValue(value);
    if (probe.BadValue()) return {};
    return probe.ReadValueText();
}

bool ValuesEqual(int format, std::string_view a, std::string_view b) {
    // Identical texts are equal in any format, including two empty values or two texts that are
    // not numbers.
    if (a == b) return true;
    if (IsNumericFormat(format)) {
        const auto x = ReadNumber(a);
        const auto y = ReadNumber(b);
        // Exact comparison of doubles works here because both sides are parsed, not calculated:
        // "0.1" and "0.10" round to the same double. If only one side is a number, the values
        // differ.
        return x && y && *x == *y;
    }
    if (format == FormatBits && IsBitText(a) && IsBitText(b))
        return BitStringToLong(a) == BitStringToLong(b);
    return false;
}

std::vector<int> DifferingBits(std::string_view a, std::string_view b) {
    std::vector<int> bits;
    if (!IsBitText(a) || !IsBitText(b)) return bits;
    const auto x = static_cast<std::uint32_t>(BitStringToLong(a));
    const auto y = static_cast<std::uint32_t>(BitStringToLong(b));
    for (int bit = 0; bit < 32; ++bit) {
        // The exclusive or leaves a 1 where the words differ: 5 (0101) and 6 (0110) give 0011, so
        // bits 0 and 1 are listed. The unsigned words keep bit 31 an ordinary bit in the shift.
        if (((x ^ y) >> bit) & 1u) bits.push_back(bit);
    }
    return bits;
}

namespace {

// The row of one key; `a` or `b` is null where that side lacks it.
CompareRow MakeRow(std::int32_t number, std::int32_t index, const std::string_view* a,
                   const std::string_view* b, const CompareDescription* description) {
    CompareRow row;
    row.key = ParameterKey(number, index);
    row.number = number;
    row.index = index;
    // Without a description, or for a key it does not know, the format stays FormatNone.
    int format = FormatNone;
    if (description != nullptr) {
        if (const auto facts = description->Facts(row.key)) {
            row.name = facts->name;
            row.unit = facts->unit;
            format = facts->format;
        }
    }
    if (a != nullptr) row.a = *a;
    if (b != nullptr) row.b = *b;
    if (description != nullptr) {
        if (a != nullptr) row.aText = description->ValueText(row.key, row.a);
        if (b != nullptr) row.bText = description->ValueText(row.key, row.b);
    }
    if (b == nullptr) {
        row.kind = CompareKind::OnlyInA;
    } else if (a == nullptr) {
        row.kind = CompareKind::OnlyInB;
    } else if (ValuesEqual(format, row.a, row.b)) {
        row.kind = CompareKind::Equal;
    } else {
        row.kind = CompareKind::Changed;
        if (format == FormatBits) row.changedBits = DifferingBits(row.a, row.b);
    }
    return row;
}

}  // namespace

// With keys 1/0 and 3/0 in `a`, and 1/0 and 2/0 in `b`, the rows are 1/0 from both, 2/0 only in
// `b`, then 3/0 only in `a`. The row passed to `visit` is a temporary, so a visitor that needs it
// later must copy it.
void VisitCompareRows(const DnlContent& a, const DnlContent& b,
                      const CompareDescription* description,
                      const std::function<void(const CompareRow&)>& visit) {
    // Both tables in key order, walked side by side.
    const std::size_t aCount = a.values.Size();
    const std::size_t bCount = b.values.Size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < aCount || j < bCount) {
        // A side that has run out yields a default entry with key 0/0. It must not be taken for a
        // real key, which is why the tests below also look at the counts.
        const DnlValueTable::Entry x = i < aCount ? a.values.At(i) : DnlValueTable::Entry{};
        const DnlValueTable::Entry y = j < bCount ? b.values.At(j) : DnlValueTable::Entry{};
        // Equal keys make both flags true and give one shared row. At least one flag is true in
        // each round, so the loop moves on and ends.
        const bool takeA = i < aCount && (j >= bCount || std::pair(x.number, x.index) <=
                                                             std::pair(y.number, y.index));
        const bool takeB = j < bCount && (i >= aCount || std::pair(y.number, y.index) <=
                                                             std::pair(x.number, x.index));
        const DnlValueTable::Entry& any = takeA ? x : y;
        visit(MakeRow(any.number, any.index, takeA ? &x.value : nullptr, takeB ? &y.value : nullptr,
                      description));
        if (takeA) ++i;
        if (takeB) ++j;
    }
}

CompareResult CompareDnl(const DnlContent& a, const DnlContent& b,
                         const CompareDescription* description, bool keepRows) {
    CompareResult result;
    // A missing header counts as empty lines, so comparing a file with a header to one without
    // lists each header line that is not empty, and Same() is then false even if all values agree.
    for (std::size_t line = 0; line < kHeaderLineCount; ++line) {
        if (a.header[line] != b.header[line])
            result.header.push_back({static_cast<int>(line + 1), a.header[line], b.header[line]});
    }
    VisitCompareRows(a, b, description, [&](const CompareRow& row) {
        switch (row.kind) {
            case CompareKind::Equal:
                ++result.equal;
                break;
            case CompareKind::Changed:
                ++result.changed;
                break;
            case CompareKind::OnlyInA:
                ++result.onlyInA;
                break;
            case CompareKind::OnlyInB:
                ++result.onlyInB;
                break;
        }
        if (keepRows) result.rows.push_back(row);
    });
    return result;
}

bool SameGeneration(const DnlContent& a, const DnlContent& b) {
    return a.generation == GenerationUnknown || b.generation == GenerationUnknown ||
           a.generation == b.generation;
}

// The generation of `a` wins without a look at `b`, so the answer holds for both sides only when
// SameGeneration is true.
int CommonGeneration(const DnlContent& a, const DnlContent& b) {
    if (a.generation != GenerationUnknown) return a.generation;
    if (b.generation != GenerationUnknown) return b.generation;
    return Generation4;
}

// Values are trimmed as in a file, so padding in the set makes no difference. If a key occurs
// twice in the set, the first value stays, as the result of Add is not used here. The version
// comes from the header, so `header` must be filled for it to be known.
DnlContent ContentOfTargetSet(const ColKR4Set& set, std::string name, bool hasHeader,
                              const HeaderLines& header, int driveLine) {
    DnlContent content;
    content.name = std::move(name);
    content.hasHeader = hasHeader;
    if (hasHeader) content.header = header;
    content.generation = Generation4;
    content.driveLine = driveLine;
    content.version = VersionOfVersionLine(content.header[kDeviceVersionLine - 1]);
    content.values.Reserve(set.Count());
    for (const CParameterKR4& record : set)
        content.values.Add(record.number(), record.index(), TrimSpaces(record.SValue()));
    return content;
}

// Text is built in a separate string, so a "|2" inside an inserted value, say a path, is not
// replaced in turn. Only one digit is read: "|10" is the first value followed by "0". A number
// without a value stays in the text as it is, so "|1: |2" with the single value "x" gives "x: |2".
std::string CompareText(const AppContext& context, int n,
                        std::initializer_list<std::string_view> values) {
    const std::string text = context.GetText(n);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '|' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto slot = static_cast<std::size_t>(text[i + 1] - '1');
            if (slot < values.size()) {
                out += *(values.begin() + slot);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string ReadErrorText(const AppContext& context, const DnlReadResult& result) {
    namespace m = compare_messages;
    const std::string& name = result.content.name;
    const std::string line = std::to_string(result.line);
    switch (result.error) {
        case DnlReadError::None:
            return {};
        case DnlReadError::CannotOpen:
            return CompareText(context, m::CannotOpen, {name});
        case DnlReadError::Empty:
            return CompareText(context, m::Empty, {name});
        case DnlReadError::NotParameterLine:
            return CompareText(context, m::NotParameterLine, {name, line});
        case DnlReadError::NoParameters:
            return CompareText(context, m::NoParameters, {name});
        case DnlReadError::NotKorvel:
            return CompareText(context, m::NotKorvel, {name, line});
        case DnlReadError::DuplicateKey:
            return CompareText(context, m::DuplicateKey, {name, line});
        case DnlReadError::ValueTooWide:
            return CompareText(context, m::ValueTooWide, {name, line, result.key});
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // with that warning on points out an enumerator without a case.
    return {};
}

std::string OtherGenerationText(const AppContext& context, const DnlContent& a,
                                const DnlContent& b) {
    return CompareText(
        context, compare_messages::OtherGeneration,
        {a.name, std::to_string(a.generation), b.name, std::to_string(b.generation)});
}

std::string ShownValue(std::string_view value, std::string_view valueText) {
    std::string shown{value};
    if (!valueText.empty()) {
        shown += " (";
        shown += valueText;
        shown += ')';
    }
    return shown;
}

}  // namespace paramorph

namespace paramorph {

std::optional<CompareDescriptionSet> LoadCompareDescription(AppContext& context, int generation,
                                                            int driveLine,
                                                            const std::string& requested,
                                                            const std::string& headerVersion) {
    namespace m = compare_messages;
    // Anything but the vector line, an unknown line included, is loaded as the standard line.
    const int line = driveLine == DriveLineVector ? DriveLineVector : DriveLineStandard;
    if (!context.FindDeviceFolders(line)) return std::nullopt;
    const bool source = generation == Generation3;
    const std::string& folder = source ? context.SourceFolder() : context.TargetFolder();
    const std::string_view namePart =
        source ? AppContext::SourceNamePart(line) : AppContext::TargetNamePart(line);

    // The version search of the conversion: a KORVEL 3 file's header version is taken as the
    // conversion takes it when it opens the file; a version asked for, or none in the header,
    // goes through the search among the installed versions. KORVEL 4 versions go through the
    // target search, with the header's version preferred as `check` prefers it.
    CompareDescriptionSet set;
    if (source) {
        context.PreferVersions(requested, std::string());
        HeaderLines noHeader;
        // The header's version is passed on only when none was requested. If the context then has
        // no source version, the search among the installed ones follows.
        context.TakeSourceFile(noHeader, requested.empty() ? headerVersion : std::string());
        if (context.SourceVersion().empty() && !context.FindSourceVersion(line, false))
            return std::nullopt;
        set.version = context.SourceVersion();
    } else {
        context.PreferVersions(std::string(), requested.empty() ? headerVersion : requested);
        const std::optional<std::string> version = context.FindTargetVersion(namePart, false);
        if (!version) return std::nullopt;
        set.version = *version;
    }
    // Clears the preferences once the search has succeeded, so that a later search through the
    // same context does not start from this file's version.
    context.PreferVersions(std::string(), std::string());
    if (set.version.empty()) {
        context.host().ShowText(
            CompareText(context, m::NoDescription, {std::to_string(generation), folder}));
        return std::nullopt;
    }

    DescriptionFileSet files;
    files.folder = PathFromUtf8(folder);
    files.prefix = std::string(namePart);
    files.version = set.version;
    files.textExtension = context.TextExtension().empty() ? ".eng" : context.TextExtension();
    if (source) {
        set.source = std::make_unique<ColKR3Set>();
        if (!LoadSourceSet(files, context.host(), *set.source)) return std::nullopt;
        // The description keeps a reference to the set. The set is held by pointer, so its address
        // stays the same when the result is moved out, and the description, declared last in the
        // struct, is destroyed first.
        set.description = std::make_unique<SourceSetDescription>(*set.source);
    } else {
        set.target = std::make_unique<TargetParameterSet>();
        TargetDescription loader;
        const bool loaded = loader.LoadTargetSet(files, context.host(), *set.target);
        // The loader leaves its files open after a load, so they are closed before the outcome is
        // looked at, on failure as well.
        loader.CloseTargetDescriptionFiles();
        if (!loaded) return std::nullopt;
        set.description = std::make_unique<TargetSetDescription>(set.target->ColKR4);
    }
    return set;
}

}  // namespace paramorph

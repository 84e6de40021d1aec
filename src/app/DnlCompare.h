#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "description/TargetDescription.h"
#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/MessageNumbers.h"  // compare_messages
#include "model/ParameterSet.h"

namespace paramorph {

class AppContext;

// The values of one side by key, held compactly: a file may give every one of the 10^7 keys
// (number 0 to 9999, index 0 to 999) a value, so no key costs a map node or a string of its
// own. Which keys were given is a bit set; each value sits in an entry of 28 bytes (values of up
// to 16 bytes of UTF-8 inside it, longer ones apart). Keys beyond that range (sets from memory)
// are held as well.
class DnlValueTable {
public:
    struct Entry {
        std::int32_t number = 0;
        std::int32_t index = 0;
        std::string_view value;  // valid while the table is not changed
    };

    // Adds the value of a key; false, and nothing changed, when the key has a value already.
    bool Add(std::int32_t number, std::int32_t index, std::string_view value);
    // Room for `count` values, so that a large file does not grow the table by copies.
    void Reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The value of a key; nullopt when it has none.
    std::optional<std::string_view> Find(std::int32_t number, std::int32_t index) const;
    // The entry at `position` (0 to Size() - 1) by number and index.
    Entry At(std::size_t position) const;

private:
    static constexpr std::size_t kInlineBytes = 16;
    struct Stored {
        std::int32_t number;
        std::int32_t index;
        std::uint8_t size;  // kOutside: the value is outside_[the number in `bytes`]
        char bytes[kInlineBytes];
    };
    static constexpr std::uint8_t kOutside = 0xFF;

    std::string_view ValueOf(const Stored& stored) const;
    bool Seen(std::int32_t number, std::int32_t index);  // marks the key; true when it was
    void SortByKey() const;

    mutable std::vector<Stored> entries_;
    mutable bool sorted_ = true;
    std::vector<std::uint64_t> seen_;  // one bit per key number * 1000 + index, made on first use
    std::vector<std::pair<std::int32_t, std::int32_t>> seenOutside_;  // keys beyond the range
    std::vector<std::string> outside_;
};

// What a comparison needs of one side: header, generation and values in file order.
struct DnlContent {
    std::string name;  // the path (or a label) as UTF-8, used in messages and output
    bool hasHeader = false;
    HeaderLines header;  // UTF-8; empty where the file has no header line
    int generation = GenerationUnknown;
    int driveLine = DriveLineNone;  // DriveLineStandard or DriveLineVector when known
    std::string version;            // "031" from header line 5, else empty
    DnlValueTable values;           // columns 13 to 28, blanks trimmed, UTF-8
};

enum class DnlReadError {
    None,
    CannotOpen,
    Empty,             // no byte at all
    NotParameterLine,  // a line that is neither a comment nor a parameter line (`line`)
    NoParameters,      // only comment or empty lines
    NotKorvel,         // header line 4 names no KORVEL device type
    DuplicateKey,      // a parameter key given twice (`line` is the second)
    ValueTooWide,      // text after column 28: a value longer than its field (`line`, `key`)
};

struct DnlReadResult {
    DnlReadError error = DnlReadError::None;
    std::size_t line = 0;  // the offending line for NotParameterLine, DuplicateKey, ValueTooWide
    std::string key;       // the parameter of ValueTooWide
    DnlContent content;
};

// Reads a DNL file for comparison. The header is read as the conversion reads it
// (DnlHeaderReader, HeaderLayout::FixedLines). The generation comes from header line 4 (the
// family name at column 16 is a KORVEL 3 file, at column 15 a KORVEL 4 file as this program
// writes it), else from a line of r112 (only KORVEL 3 drives have it: 5 standard line, 6 vector
// line); otherwise it stays unknown. Empty lines are passed over; any other line that is neither
// a comment nor a parameter line refuses the file, so that no value is silently left out. A value
// is columns 13 to 28 as the conversion reads it; text after column 28 (a value wider than its
// field, which would read as another number cut to 16 characters, or anything else) refuses the
// file as well, naming the line and the parameter. A key given twice refuses it at its second
// line. Memory stays bounded by the number of keys (see DnlValueTable), whatever the file's size.
DnlReadResult ReadDnlForCompare(const std::filesystem::path& path);

// The facts a description gives about one parameter.
struct ParameterFacts {
    std::string name;
    std::string unit;
    int format = 0;  // value format code: 1 integer, 2..6 and 9..11 decimal, 7 text, 8 bits
};

// Where names, units, formats and value texts come from (a loaded parameter set).
class CompareDescription {
public:
    virtual ~CompareDescription() = default;
    virtual std::optional<ParameterFacts> Facts(std::string_view key) const = 0;
    // The text of an enumeration value ("" when the parameter has none for this value).
    virtual std::string ValueText(std::string_view key, std::string_view value) const = 0;
};

// Descriptions from a KORVEL 3 set (names, units, the format of the default).
class SourceSetDescription : public CompareDescription {
public:
    explicit SourceSetDescription(const ColKR3Set& set) : set_(set) {}
    std::optional<ParameterFacts> Facts(std::string_view key) const override;
    std::string ValueText(std::string_view, std::string_view) const override { return {}; }

private:
    const ColKR3Set& set_;
};

// Descriptions from a KORVEL 4 set (names with index texts, units, formats, value texts).
// The set's records are not changed.
class TargetSetDescription : public CompareDescription {
public:
    explicit TargetSetDescription(const ColKR4Set& set) : set_(set) {}
    std::optional<ParameterFacts> Facts(std::string_view key) const override;
    std::string ValueText(std::string_view key, std::string_view value) const override;

private:
    const ColKR4Set& set_;
};

enum class CompareKind { Equal, Changed, OnlyInA, OnlyInB };

struct CompareRow {
    CompareKind kind = CompareKind::Equal;
    std::string key;
    std::int32_t number = 0;
    std::int32_t index = 0;
    std::string name;
    std::string unit;
    std::string a;      // value text in A ("" when only in B)
    std::string b;      // value text in B ("" when only in A)
    std::string aText;  // value text of the enumeration value in A, "" when none
    std::string bText;
    std::vector<int> changedBits;  // bit fields: the bits that differ, ascending
};

struct HeaderDifference {
    int line = 0;  // 1 to 7
    std::string a;
    std::string b;
};

struct CompareResult {
    std::vector<CompareRow> rows;  // every key of both sides, by number and index (if kept)
    std::vector<HeaderDifference> header;
    std::size_t changed = 0;
    std::size_t onlyInA = 0;
    std::size_t onlyInB = 0;
    std::size_t equal = 0;

    bool Same() const { return changed == 0 && onlyInA == 0 && onlyInB == 0 && header.empty(); }
};

// Values of a numeric format compare by their number ("5.0" equals "5.00"), bit fields
// bit by bit, everything else (and every value without description) as text. Without a
// description every value compares as text.
bool ValuesEqual(int format, std::string_view a, std::string_view b);

// The bits in which two bit-field texts differ, ascending; empty when either is no bit text.
std::vector<int> DifferingBits(std::string_view a, std::string_view b);

// Compares two sides key by key. `description` may be null. With `keepRows` false the rows are
// counted but not kept (VisitCompareRows gives them one at a time).
CompareResult CompareDnl(const DnlContent& a, const DnlContent& b,
                         const CompareDescription* description, bool keepRows = true);

// Calls visit(row) for every key of both sides, by number and index, one row at a time: a
// comparison of millions of keys holds no more than one row.
void VisitCompareRows(const DnlContent& a, const DnlContent& b,
                      const CompareDescription* description,
                      const std::function<void(const CompareRow&)>& visit);

// The generations of both sides agree (an unknown generation agrees with any).
bool SameGeneration(const DnlContent& a, const DnlContent& b);

// The generation a comparison of both sides is made in: the known one, else 4 (a file of a
// generation-3 drive always names r112, one of a generation-4 drive need not have a header).
int CommonGeneration(const DnlContent& a, const DnlContent& b);

// The side of a loaded target set: every record's value text, in set order.
DnlContent ContentOfTargetSet(const ColKR4Set& set, std::string name, bool hasHeader,
                              const HeaderLines& header, int driveLine);

// Message n with "|1", "|2" ... replaced by the values in turn.
std::string CompareText(const AppContext& context, int n,
                        std::initializer_list<std::string_view> values = {});

// The message for a file that cannot be compared (DnlReadError other than None).
std::string ReadErrorText(const AppContext& context, const DnlReadResult& result);

// The message for two files of different generations.
std::string OtherGenerationText(const AppContext& context, const DnlContent& a,
                                const DnlContent& b);

// A value as shown: the value text, with the enumeration text in brackets when there is one.
std::string ShownValue(std::string_view value, std::string_view valueText);

}  // namespace paramorph

namespace paramorph {

// A description set loaded for a comparison, with the CompareDescription over it.
struct CompareDescriptionSet {
    std::string version;  // the version whose files were read
    std::unique_ptr<ColKR3Set> source;
    std::unique_ptr<TargetParameterSet> target;
    std::unique_ptr<CompareDescription> description;
};

// Loads the description set of `generation` and `driveLine` (0 is taken as the standard line)
// from the commissioning tool the context found, with the version search of the conversion
// (AppContext::FindDeviceFolders, FindSourceVersion, FindTargetVersion): the version `requested`
// when given (it must be installed); else for a KORVEL 3 file the version its header names, as
// the conversion opens it, and for a KORVEL 4 file the header's version, which must be installed,
// as `check` takes it; without a header version the only or the highest installed one. Every
// failure is shown through the context's host (device folder messages, the version search's,
// 1208, the loaders' own messages); the result is then empty.
std::optional<CompareDescriptionSet> LoadCompareDescription(AppContext& context, int generation,
                                                            int driveLine,
                                                            const std::string& requested,
                                                            const std::string& headerVersion);

}  // namespace paramorph

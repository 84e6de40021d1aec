/*
 * Turns a registry export into an in-memory map of keys and values and answers lookups from it.
 * OpenRegistry picks the source and hands a file to Load, which reads a bounded number of bytes
 * and passes them to Parse; Parse decodes them to UTF-8, splits them into lines and lets a line
 * parser fill the map. The first unreadable line ends the parse and discards the partly filled
 * registry, so a caller gets a complete registry or an error text. Parser and lookups fold key
 * paths and value names with the same helpers, and a change to one side alone would make stored
 * entries unreachable.
 */
#include "app/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "description/CodePage1252.h"
#include "model/TextHelpers.h"
#include "model/Utf8Path.h"

namespace paramorph {

namespace {

// Walks the text in 16-bit units and joins a surrogate pair into one code point. D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The byte order mark must already be removed, as it
// would be decoded like any other unit.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, which would
        // spoil the combined unit.
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    // Rounded down to an even count, so that reading the second byte of a unit stays in range; a
    // leftover odd byte is handled after the loop.
    const std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half occupies bytes i + 2 and i + 3, so both must lie below n. If the next
            // unit is no low half, only this one is replaced and the next is decoded in its own
            // turn.
            if (i + 3 < n) {
                std::uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            AppendUtf8(out, 0xFFFD);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    // A file cut in the middle of a unit ends with one replacement character instead of losing the
    // byte silently.
    if (bytes.size() % 2 != 0) AppendUtf8(out, 0xFFFD);
    return out;
}

// The result is a view into the same memory as `s`, so it is valid only as long as that text is.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads a quoted text with the escapes \\ and \" starting at `pos` (which holds the
// opening quote). On success `pos` is just after the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos];
        // A backslash before any other character is kept as it is, so "C:\Tools" with a single
        // backslash still reads as C:\Tools. The escape test must come before the test for a
        // quote, or \" would end the text.
        if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '\\' || line[pos + 1] == '"')) {
            out += line[pos + 1];
            pos += 2;
        } else if (c == '"') {
            ++pos;
            return true;
        } else {
            out += c;
            ++pos;
        }
    }
    // The line ended without a closing quote. `pos` and `out` have been changed by then, so
    // callers must not use them after false.
    return false;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The key below HKEY_LOCAL_MACHINE, folded; nullopt for keys of other roots.
std::optional<std::string> LocalMachineSubkey(std::string_view fullKey) {
    // "HKLM\Software\X" gives "software\x". The root alone gives an empty string, which is a valid
    // key and differs from nullopt.
    std::string folded = LowerAscii(fullKey);
    for (std::string_view root : {"hkey_local_machine", "hklm"}) {
        if (folded == root) return std::string();
        // The backslash after the root is required, so that a name which merely begins with "hklm"
        // is not taken for this root.
        if (folded.size() > root.size() && folded.compare(0, root.size(), root) == 0 &&
            folded[root.size()] == '\\') {
            return folded.substr(root.size() + 1);
        }
    }
    return std::nullopt;
}

// Gives a key path the one form used as map key: folded, with no backslash at either end.
// "\Software\X\" becomes "software\x".
std::string NormaliseKeyPath(std::string_view keyPath) {
    std::string folded = LowerAscii(keyPath);
    while (!folded.empty() && folded.back() == '\\') folded.pop_back();
    while (!folded.empty() && folded.front() == '\\') folded.erase(0, 1);
    return folded;
}

}  // namespace

// On Windows the text is returned unchanged, since backslashes are separators there; elsewhere
// each backslash becomes a slash.
std::string PlatformPath(std::string_view path) {
    std::string out(path);
#ifndef _WIN32
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
#endif
    return out;
}

// A 32-bit value becomes decimal whatever its form in the file: dword:0000001f gives "31".
std::string RegistryValue::AsText() const {
    switch (type) {
        case Type::String:
            return text;
        case Type::DWord:
            return std::to_string(number);
        case Type::Other:
            break;
    }
    return {};
}

// Only the separators change here. RegFileRegistry overrides this to add the folder of its file to
// relative paths.
std::string Registry::ResolvePath(std::string_view path) const { return PlatformPath(path); }

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
static bool IsValidUtf8(std::string_view bytes) {
    // Each lead byte sets the number of continuation bytes, its own payload bits and the smallest
    // code point that this length may encode. E2 82 AC starts with 2, then becomes 0x82 and
    // finally 0x20AC, which passes the minimum of 0x800.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        unsigned minimum = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, minimum = 0x80, code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, minimum = 0x800, code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, minimum = 0x10000, code = c & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte is at i + extra, so a sequence cut off by the end of the text
        // is refused before it is read.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (cc & 0x3Fu);
        }
        // The minimum catches overlong forms that the lead byte alone does not reveal: E0 80 80
        // decodes to 0, below 0x800.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// A byte order mark decides before the content is looked at. Without one the choice holds for the
// whole text: a single invalid sequence makes all of it be read as code page 1252.
std::string DecodeTextFileBytes(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        return DecodeUtf16(bytes.substr(2), false);
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
        static_cast<unsigned char>(bytes[1]) == 0xFF) {
        return DecodeUtf16(bytes.substr(2), true);
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        return std::string(bytes.substr(3));
    }
    // Without a byte order mark: UTF-8 when the bytes are valid UTF-8, otherwise the ANSI code
    // page in which regedit writes REGEDIT4 exports.
    if (!IsValidUtf8(bytes)) return Cp1252ToUtf8(bytes);
    return std::string(bytes);
}

namespace {

// The bytes of a registry file, or why it cannot be read (`why` is empty once it was).
struct FileBytes {
    std::string bytes;
    std::string why;
};

// Callers tell failure from success by `why` alone, so the reason passed here should not be empty.
FileBytes Refused(std::string why) { return {std::string(), std::move(why)}; }

// Reads a regular file of at most `limit` bytes; folders, devices and pipes are refused.
FileBytes ReadRegistryFileBytes(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Tested before `ec`, because a missing file may set the error code as well and should get
    // this plainer reason.
    if (status.type() == std::filesystem::file_type::not_found) return Refused("it does not exist");
    if (ec) return Refused(ec.message());
    if (status.type() == std::filesystem::file_type::directory) return Refused("it is a folder");
    // Devices and pipes could deliver endless data.
    if (status.type() != std::filesystem::file_type::regular) return Refused("it is not a file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return Refused(ec.message());
    // Refuses by the reported size before the file is opened. For a limit of 16 << 20 the shift by
    // 20 puts "16" in the message.
    if (size > limit) {
        return Refused("it is larger than " + std::to_string(limit >> 20) +
                       " MiB, too large for a registry export");
    }
    FileBytes read;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return Refused("it cannot be opened");
        // Read in pieces, at most one byte more than the limit: a file that grew since is
        // refused too, and a small file touches no more memory than its size.
        constexpr std::size_t kPiece = 64 * 1024;
        // The one extra byte makes a file of exactly `limit` bytes distinguishable from a longer
        // one.
        const std::size_t most = static_cast<std::size_t>(limit) + 1;
        std::string& bytes = read.bytes;
        bytes.reserve(static_cast<std::size_t>(size) + 1);
        while (bytes.size() < most) {
            const std::size_t start = bytes.size();
            const std::size_t want = std::min(kPiece, most - start);
            bytes.resize(start + want);
            in.read(bytes.data() + start, static_cast<std::streamsize>(want));
            if (in.bad()) return Refused("it cannot be read");
            // Cuts the buffer back to what was really read. A file of 100000 bytes gives 65536 and
            // then 34464 bytes, where the short read also sets end of file and stops the loop.
            bytes.resize(start + static_cast<std::size_t>(in.gcount()));
            if (in.eof()) break;
        }
    } catch (const std::exception& e) {
        // Turns exceptions such as a failed allocation into a reason, so that the caller has a
        // single way to learn of failure.
        return Refused(e.what());
    }
    if (read.bytes.size() > limit) return Refused("it grew while it was read");
    return read;
}

using KeyValues = std::map<std::string, RegistryValue>;  // folded value name -> value
using KeyMap = std::map<std::string, KeyValues>;         // folded full key path -> values

// Serves as the accepted header, as the text quoted in errors and as the whole content of an empty
// registry.
constexpr std::string_view kFirstLine = "Windows Registry Editor Version 5.00";

// Reads the lines of a registry export after its first line into a key map. On the first line
// that cannot be read it stops and keeps its number and why.
class RegFileParser {
public:
    // Lines and map are held by reference, so both must outlive the parser. Entries are written
    // straight into the map, and a failed parse leaves those read so far.
    RegFileParser(const std::vector<std::string_view>& lines, KeyMap& keys)
        : lines_(lines), keys_(keys) {}

    // Reads the lines from index `first` on; false at a line that cannot be read.
    bool ReadFrom(std::size_t first);
    std::size_t FailedLine() const { return failedLine_; }
    const std::string& Reason() const { return reason_; }

private:
    // Returns false so that a reader can record the reason and leave in one statement. Line
    // numbers count from 1, so callers pass index + 1.
    bool Fail(std::size_t lineNumber, std::string_view reason) {
        failedLine_ = lineNumber;
        reason_ = reason;
        return false;
    }
    // "[key]" opens a key, "[-key]" deletes a key with its subkeys.
    bool ReadKeyLine(std::string_view line);
    // "name"=data or @=data.
    bool ReadValueLine(std::string_view line);
    // The data after "=": a text, a dword, hex bytes (read for form only) or "-" (`remove`).
    bool ReadData(std::string_view data, RegistryValue& value, bool& remove);
    bool ReadDword(std::string_view digits, RegistryValue& value);
    // hex:.. or hex(n):.., continued on the next line after a trailing backslash.
    bool ReadHex(std::string_view data);
    // The comma-separated hex bytes of one line of a hex value.
    bool CheckHexBytes(std::string_view bytes, std::size_t lineNumber);
    void DeleteKey(const std::string& path);

    const std::vector<std::string_view>& lines_;
    KeyMap& keys_;
    std::size_t index_ = 0;  // the line being read
    // nullptr: no key yet, or a key outside HKEY_LOCAL_MACHINE.
    KeyValues* currentKey_ = nullptr;
    // Tells "no key line yet", which is an error for a value, from "a key whose values are
    // dropped", which is not; `currentKey_` is null in both cases.
    bool haveKey_ = false;
    std::size_t failedLine_ = 0;
    std::string reason_;
};

bool RegFileParser::ReadFrom(std::size_t first) {
    // `index_` is a member because ReadHex moves it over continuation lines; the increment here
    // then goes on after the last line it consumed.
    for (index_ = first; index_ < lines_.size(); ++index_) {
        const std::string_view line = TrimBlanks(lines_[index_]);
        // Blank lines and comment lines are skipped only between entries; the continuation lines
        // of a hex value do not pass through here.
        if (line.empty() || line.front() == ';') continue;
        if (!(line.front() == '[' ? ReadKeyLine(line) : ReadValueLine(line))) return false;
    }
    return true;
}

bool RegFileParser::ReadKeyLine(std::string_view line) {
    const std::size_t lineNumber = index_ + 1;
    // The minimum of three characters refuses "[]", so the key text has at least one character
    // when its front is tested below.
    if (line.back() != ']' || line.size() < 3)
        return Fail(lineNumber, "a key line must end with \"]\".");
    std::string_view key = line.substr(1, line.size() - 2);
    bool remove = false;
    if (key.front() == '-') {
        remove = true;
        key.remove_prefix(1);
    }
    // The test for an empty key is needed again because "[-]" loses its only character above.
    if (key.empty() || key.back() == '\\') return Fail(lineNumber, "the key name is not complete.");
    haveKey_ = true;
    // Cleared before a deletion can erase the map entry it points to. After a deleted key or one
    // of another root it stays null, and the values that follow are checked but not stored.
    currentKey_ = nullptr;
    const std::optional<std::string> sub = LocalMachineSubkey(key);
    if (!sub) return true;  // another root: its values are read but never asked for
    const std::string path = NormaliseKeyPath(*sub);
    if (remove) {
        DeleteKey(path);
    } else {
        // Creates the key or reopens it, so a key listed twice collects the values of both
        // sections. Inserting into a std::map does not move existing entries, so the pointer stays
        // valid.
        currentKey_ = &keys_[path];
    }
    return true;
}

void RegFileParser::DeleteKey(const std::string& path) {
    // Deleting a key deletes its subkeys as well.
    for (auto it = keys_.begin(); it != keys_.end();) {
        // The backslash test keeps siblings: deleting "software\a" removes "software\a\b" but not
        // "software\ab". The whole map is scanned because the matches need not be adjacent:
        // "software\a b" sorts between "software\a" and "software\a\b".
        if (it->first == path ||
            (it->first.size() > path.size() && it->first.compare(0, path.size(), path) == 0 &&
             it->first[path.size()] == '\\')) {
            it = keys_.erase(it);
        } else {
            ++it;
        }
    }
}

bool RegFileParser::ReadValueLine(std::string_view line) {
    const std::size_t lineNumber = index_ + 1;
    std::string name;
    std::size_t pos = 0;
    // The name stays empty for @, which is how the default value is stored and looked up.
    if (line.front() == '@') {
        pos = 1;
    } else if (line.front() == '"') {
        if (!ReadQuoted(line, pos, name))
            return Fail(lineNumber, "the value name has no closing quote.");
    } else {
        return Fail(lineNumber, "expected a key in brackets or a value line (\"name\"=...).");
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return Fail(lineNumber, "expected \"=\" after the value name.");
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (!haveKey_) return Fail(lineNumber, "a value comes before the first key.");

    RegistryValue value;
    bool remove = false;
    // Runs even when the key is not kept, so that malformed data is still reported and the
    // continuation lines of a hex value are consumed.
    if (!ReadData(line.substr(pos), value, remove)) return false;
    if (currentKey_ == nullptr) return true;
    // Removing an absent value does nothing. For a name given twice, the later value replaces the
    // earlier one.
    if (remove) {
        currentKey_->erase(LowerAscii(name));
    } else {
        (*currentKey_)[LowerAscii(name)] = std::move(value);
    }
    return true;
}

// Chooses the reader by how the data begins. Empty data matches no form and ends in the error at
// the bottom.
bool RegFileParser::ReadData(std::string_view data, RegistryValue& value, bool& remove) {
    const std::size_t lineNumber = index_ + 1;
    if (!data.empty() && data.front() == '"') {
        std::size_t p = 0;
        std::string textValue;
        if (!ReadQuoted(data, p, textValue))
            return Fail(lineNumber, "the text value has no closing quote.");
        // Only blanks may follow the closing quote, so a trailing comment after a text value is an
        // error.
        if (!TrimBlanks(data.substr(p)).empty())
            return Fail(lineNumber, "unexpected characters after the text value.");
        value.type = RegistryValue::Type::String;
        value.text = std::move(textValue);
        return true;
    }
    if (data == "-") {
        remove = true;
        return true;
    }
    // Prefixes are compared folded, so "DWORD:" is accepted too. On shorter data substr just
    // returns what there is.
    if (LowerAscii(data.substr(0, 6)) == "dword:") return ReadDword(data.substr(6), value);
    if (LowerAscii(data.substr(0, 3)) == "hex") {
        value.type = RegistryValue::Type::Other;
        return ReadHex(data);
    }
    return Fail(lineNumber, "unknown value type (expected \"text\", dword:, hex: or -).");
}

bool RegFileParser::ReadDword(std::string_view digits, RegistryValue& value) {
    constexpr std::string_view kWrong = "a dword value needs 1 to 8 hexadecimal digits.";
    // Eight hexadecimal digits fill 32 bits exactly, so this limit also keeps the sum below from
    // overflowing.
    if (digits.empty() || digits.size() > 8) return Fail(index_ + 1, kWrong);
    std::uint32_t number = 0;
    for (char c : digits) {
        if (!IsHexDigit(c)) return Fail(index_ + 1, kWrong);
        // OR with 0x20 turns A-F into a-f before the subtraction. "1F" gives 1, then 1 * 16 + 15 =
        // 31.
        number =
            number * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    value.type = RegistryValue::Type::DWord;
    value.number = number;
    return true;
}

bool RegFileParser::ReadHex(std::string_view data) {
    // A type the program does not read: the bytes are checked for form only.
    const std::size_t colon = data.find(':');
    if (colon == std::string_view::npos) return Fail(index_ + 1, "a hex value needs \":\".");
    // The part between "hex" and the colon: empty for "hex:", "(2)" for "hex(2):". The minimum
    // length of three below refuses "()".
    const std::string_view typePart = data.substr(3, colon - 3);
    if (!typePart.empty()) {
        bool ok = typePart.size() >= 3 && typePart.front() == '(' && typePart.back() == ')';
        for (std::size_t k = 1; ok && k + 1 < typePart.size(); ++k) ok = IsHexDigit(typePart[k]);
        if (!ok) return Fail(index_ + 1, "malformed hex value type.");
    }
    std::string_view bytesPart = data.substr(colon + 1);
    for (;;) {
        // Decided for each line by its last character; the backslash is removed before the bytes
        // are checked.
        const bool continued = !bytesPart.empty() && bytesPart.back() == '\\';
        if (continued) bytesPart.remove_suffix(1);
        if (!CheckHexBytes(TrimBlanks(bytesPart), index_ + 1)) return false;
        if (!continued) return true;
        if (index_ + 1 >= lines_.size())
            return Fail(index_ + 1, "the hex value continues past the end of the file.");
        // Advancing the shared index makes errors name the continuation line itself and keeps
        // ReadFrom from reading that line again as an entry.
        ++index_;
        bytesPart = TrimBlanks(lines_[index_]);
    }
}

// Accepts an empty list and a trailing comma. The comma is needed because a continued line such as
// "01,02,\" arrives here as "01,02,".
bool RegFileParser::CheckHexBytes(std::string_view bytes, std::size_t lineNumber) {
    std::size_t k = 0;
    while (k < bytes.size()) {
        if (k + 1 >= bytes.size() || !IsHexDigit(bytes[k]) || !IsHexDigit(bytes[k + 1]))
            return Fail(lineNumber, "malformed hex bytes.");
        k += 2;
        while (k < bytes.size() && bytes[k] == ' ') ++k;
        if (k < bytes.size()) {
            if (bytes[k] != ',') return Fail(lineNumber, "malformed hex bytes.");
            ++k;
            while (k < bytes.size() && bytes[k] == ' ') ++k;
        }
    }
    return true;
}

}  // namespace

RegistryResult<RegFileRegistry> RegFileRegistry::Load(const std::filesystem::path& file) {
    const std::string name = PathText(file);
    FileBytes read = ReadRegistryFileBytes(file, kMaxRegistryFileSize);
    if (!read.why.empty()) {
        return {nullptr, "Cannot read the registry file " + name + ": " + read.why +
                             ". Point the program at an installation with --registry FILE or the "
                             "environment variable PARAMORPH_REGISTRY."};
    }
    std::error_code ec;
    // Made absolute so that relative tool paths do not depend on the current folder later, and so
    // that a bare file name gets a parent folder. If that fails, the path is used as given.
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    return Parse(read.bytes, name, absolute.parent_path());
}

RegistryResult<RegFileRegistry> RegFileRegistry::Parse(std::string_view bytes,
                                                       std::string_view displayName,
                                                       const std::filesystem::path& baseFolder) {
    // The lines are views into this string, so it must live until the parser is done; the registry
    // keeps its own copies of names and values.
    const std::string text = DecodeTextFileBytes(bytes);
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::string where = "Registry file " + std::string(displayName);

    std::size_t first = 0;
    while (first < lines.size() && TrimBlanks(lines[first]).empty()) ++first;
    if (first == lines.size())
        return {nullptr, where + ": empty, expected \"" + std::string(kFirstLine) + "\"."};
    // Blank lines before the header are allowed, but the header itself must match exactly,
    // including case.
    if (const std::string_view line = TrimBlanks(lines[first]);
        line != kFirstLine && line != "REGEDIT4") {
        return {nullptr, where + ", line " + std::to_string(first + 1) + ": expected \"" +
                             std::string(kFirstLine) + "\" as the first line."};
    }

    auto registry = std::unique_ptr<RegFileRegistry>(new RegFileRegistry());
    registry->baseFolder_ = baseFolder;
    registry->fileName_ = std::string(displayName);
    RegFileParser parser(lines, registry->keys_);
    // Line numbers in errors count from the start of the file, because the parser gets all lines
    // and a start index.
    if (!parser.ReadFrom(first + 1)) {
        return {nullptr,
                where + ", line " + std::to_string(parser.FailedLine()) + ": " + parser.Reason()};
    }
    return {std::move(registry), std::string()};
}

// `value` is written only on success, so a caller's preset default survives a false result.
bool RegFileRegistry::QueryRegistryValue(std::string_view keyPath, std::string_view valueName,
                                         RegistryValue& value) const {
    auto key = keys_.find(NormaliseKeyPath(keyPath));
    if (key == keys_.end()) return false;
    auto found = key->second.find(LowerAscii(valueName));
    if (found == key->second.end()) return false;
    value = found->second;
    return true;
}

std::string RegFileRegistry::Origin() const {
    return fileName_.empty() ? std::string("HKEY_LOCAL_MACHINE") : fileName_;
}

std::string RegFileRegistry::ResolvePath(std::string_view path) const {
    std::string platform = PlatformPath(path);
    // Without this an empty path would be joined to the base folder and no longer mean "not set".
    if (platform.empty()) return platform;
    const std::filesystem::path p = PathFromUtf8(platform);
    if (p.is_absolute() || baseFolder_.empty()) return platform;
#ifdef _WIN32
    // "\Tools" is rooted on the current drive: not relative to the file.
    if (p.has_root_directory() || p.has_root_name()) return platform;
#endif
    // With the base folder /opt/plant, "Tools\Bin" becomes /opt/plant/Tools/Bin. Normalising works
    // on the text alone: "." and ".." are folded without looking at the disk or following links.
    return PathText((baseFolder_ / p).lexically_normal());
}

// The option wins over the environment variable, and that over the default place. `named` tells
// OpenRegistry whether a missing file is an error.
RegistryChoice ChooseRegistryFile(const std::optional<std::string>& registryOption) {
    if (registryOption) return {PathFromUtf8(*registryOption), true};
    // A variable that is set but empty counts as not set.
    if (const auto env = EnvironmentUtf8("PARAMORPH_REGISTRY"); env && !env->empty()) {
        return {PathFromUtf8(*env), true};
    }
#ifdef _WIN32
    return {};
#else
    std::filesystem::path config;
    // A relative value is passed over in favour of HOME, since the result would otherwise change
    // with the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        config = std::filesystem::path(home) / ".config";
    } else {
        config = ".config";
    }
    return {config / "paramorph" / "registry.reg", false};
#endif
}

RegistryResult<Registry> OpenRegistry(const std::optional<std::string>& registryOption) {
    RegistryChoice choice = ChooseRegistryFile(registryOption);
#ifdef _WIN32
    if (choice.file.empty()) return {std::make_unique<WindowsRegistry>(), std::string()};
#endif
    std::error_code ec;
    RegistryResult<RegFileRegistry> read;
    // Only the default file may be absent. A named one goes to Load without this test, so that its
    // absence is reported.
    if (!choice.named && !std::filesystem::exists(choice.file, ec)) {
        // No registry file at the usual place: nothing installed.
        read = RegFileRegistry::Parse(std::string(kFirstLine) + "\r\n", PathText(choice.file),
                                      choice.file.parent_path());
    } else {
        read = RegFileRegistry::Load(choice.file);
    }
    // Moves the file registry into a pointer to the base class; the virtual destructor of Registry
    // makes deleting it through that pointer correct.
    return {std::move(read.registry), std::move(read.error)};
}

}  // namespace paramorph

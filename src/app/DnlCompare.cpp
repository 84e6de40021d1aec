#include "app/DnlCompare.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "app/AppContext.h"
#include "app/Host.h"
#include "description/BinaryFile.h"
#include "description/CodePage1252.h"
#include "description/SourceDescription.h"
#include "files/DnlLineReader.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

constexpr std::size_t kHeaderLineCount = 7;
constexpr std::size_t kDeviceTypeLine = 4;
constexpr std::size_t kDeviceVersionLine = 5;
constexpr std::size_t kKorvel3FamilyColumn = 16;  // ";Device type: " Tab "KORVEL 3 ..."
constexpr std::size_t kKorvel4FamilyColumn = 15;  // ";Device type:" Tab "KORVEL 4 ..."
constexpr std::size_t kVersionColumn = 18;
constexpr std::size_t kVersionWidth = 4;
constexpr std::size_t kLineLength = kDnlValueColumn + kDnlValueWidth - 1;  // 28
constexpr std::int32_t kDriveTypeParameter = 112;

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool StartsWithFamily(std::string_view line, std::size_t column) {
    return ColumnText(line, column, kFamilyName.size()) == kFamilyName;
}

std::string VersionOfHeader(const HeaderLines& header) {
    const std::string_view field =
        ColumnText(header[kDeviceVersionLine - 1], kVersionColumn, kVersionWidth);
    if (field.size() != kVersionWidth) return {};
    std::string version{field.substr(0, 2)};
    version += field.back();
    return IsVersionText(version) ? version : std::string{};
}

int DriveLineOfHeader(const HeaderLines& header) {
    const std::string& line = header[kDeviceTypeLine - 1];
    if (line.find("Vector") != std::string::npos) return 2;
    if (line.find("Standard") != std::string::npos) return 1;
    return 0;
}

// A decimal number with optional sign and decimals, full stop as separator, nothing else.
std::optional<double> ReadNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsBitText(std::string_view text) {
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

}  // namespace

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
    content.hasHeader = IsCommentLine(line);
    std::map<std::string, std::size_t, std::less<>> lineOfKey;
    std::optional<std::int32_t> r112;
    do {
        const std::size_t lineNumber = reader.LineNumber();
        if (IsCommentLine(line)) {
            if (content.hasHeader && lineNumber <= kHeaderLineCount)
                content.header[lineNumber - 1] = Cp1252ToUtf8(line);
            continue;
        }
        if (IsBlank(line)) continue;
        const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
        const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
        const bool restIsBlank =
            line.size() <= kLineLength || IsBlank(std::string_view(line).substr(kLineLength));
        if (!number || !index || line.size() < kDnlValueColumn || reader.LineWasCut()) {
            result.error = DnlReadError::NotParameterLine;
            result.line = lineNumber;
            return result;
        }
        DnlValue value;
        value.number = *number;
        value.index = *index;
        value.key = ParameterKey(*number, *index);
        // A value longer than its field (a rule's message in a converted file) is the whole
        // rest of the line: it is compared as it stands, never cut or refused.
        const std::string_view field = restIsBlank
                                           ? ColumnText(line, kDnlValueColumn, kDnlValueWidth)
                                           : std::string_view(line).substr(kDnlValueColumn - 1);
        value.value = Cp1252ToUtf8(TrimSpaces(field));
        value.line = lineNumber;
        if (!lineOfKey.emplace(value.key, lineNumber).second) {
            result.error = DnlReadError::DuplicateKey;
            result.line = lineNumber;
            return result;
        }
        if (value.number == kDriveTypeParameter && value.index == 0)
            r112 = ReadWholeNumber(value.value);
        content.values.push_back(std::move(value));
    } while (reader.Next(line));

    if (content.values.empty()) {
        result.error = DnlReadError::NoParameters;
        return result;
    }

    const std::string& deviceType = content.header[kDeviceTypeLine - 1];
    if (!deviceType.empty()) {
        if (StartsWithFamily(deviceType, kKorvel3FamilyColumn)) {
            content.generation = Generation3;
        } else if (StartsWithFamily(deviceType, kKorvel4FamilyColumn)) {
            content.generation = Generation4;
        } else {
            result.error = DnlReadError::NotKorvel;
            result.line = kDeviceTypeLine;
            return result;
        }
        content.driveLine = DriveLineOfHeader(content.header);
    }
    if (r112 && content.generation != Generation4) {
        content.generation = Generation3;
        if (*r112 == 5) content.driveLine = 1;
        if (*r112 == 6) content.driveLine = 2;
    }
    content.version = VersionOfHeader(content.header);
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
    if (record->isIndexed() && !record->IndexText().empty()) name += ": " + record->IndexText();
    return ParameterFacts{std::move(name), record->dimension(), record->DataType()};
}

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
    if (a == b) return true;
    if (IsNumericFormat(format)) {
        const auto x = ReadNumber(a);
        const auto y = ReadNumber(b);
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
        if (((x ^ y) >> bit) & 1u) bits.push_back(bit);
    }
    return bits;
}

CompareResult CompareDnl(const DnlContent& a, const DnlContent& b,
                         const CompareDescription* description) {
    CompareResult result;
    for (std::size_t line = 0; line < kHeaderLineCount; ++line) {
        if (a.header[line] != b.header[line])
            result.header.push_back({static_cast<int>(line + 1), a.header[line], b.header[line]});
    }

    struct Sides {
        const DnlValue* a = nullptr;
        const DnlValue* b = nullptr;
    };
    std::map<std::pair<std::int32_t, std::int32_t>, Sides> byKey;
    for (const DnlValue& value : a.values) byKey[{value.number, value.index}].a = &value;
    for (const DnlValue& value : b.values) byKey[{value.number, value.index}].b = &value;

    result.rows.reserve(byKey.size());
    for (const auto& [numberAndIndex, sides] : byKey) {
        CompareRow row;
        const DnlValue& any = sides.a != nullptr ? *sides.a : *sides.b;
        row.key = any.key;
        row.number = numberAndIndex.first;
        row.index = numberAndIndex.second;
        int format = FormatNone;
        if (description != nullptr) {
            if (const auto facts = description->Facts(row.key)) {
                row.name = facts->name;
                row.unit = facts->unit;
                format = facts->format;
            }
        }
        if (sides.a != nullptr) row.a = sides.a->value;
        if (sides.b != nullptr) row.b = sides.b->value;
        if (description != nullptr) {
            if (sides.a != nullptr) row.aText = description->ValueText(row.key, row.a);
            if (sides.b != nullptr) row.bText = description->ValueText(row.key, row.b);
        }
        if (sides.b == nullptr) {
            row.kind = CompareKind::OnlyInA;
            ++result.onlyInA;
        } else if (sides.a == nullptr) {
            row.kind = CompareKind::OnlyInB;
            ++result.onlyInB;
        } else if (ValuesEqual(format, row.a, row.b)) {
            row.kind = CompareKind::Equal;
            ++result.equal;
        } else {
            row.kind = CompareKind::Changed;
            if (format == FormatBits) row.changedBits = DifferingBits(row.a, row.b);
            ++result.changed;
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

bool SameGeneration(const DnlContent& a, const DnlContent& b) {
    return a.generation == GenerationUnknown || b.generation == GenerationUnknown ||
           a.generation == b.generation;
}

int CommonGeneration(const DnlContent& a, const DnlContent& b) {
    if (a.generation != GenerationUnknown) return a.generation;
    if (b.generation != GenerationUnknown) return b.generation;
    return Generation4;
}

DnlContent ContentOfTargetSet(const ColKR4Set& set, std::string name, bool hasHeader,
                              const HeaderLines& header, int driveLine) {
    DnlContent content;
    content.name = std::move(name);
    content.hasHeader = hasHeader;
    if (hasHeader) content.header = header;
    content.generation = Generation4;
    content.driveLine = driveLine;
    content.version = VersionOfHeader(content.header);
    for (const CParameterKR4& record : set) {
        DnlValue value;
        value.key = record.key();
        value.number = record.number();
        value.index = record.index();
        value.value = std::string(TrimSpaces(record.SValue()));
        content.values.push_back(std::move(value));
    }
    return content;
}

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
    }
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
    const int line = driveLine == DriveLineVector ? DriveLineVector : DriveLineStandard;
    if (!context.FindDeviceFolders(line)) return std::nullopt;
    const bool source = generation == Generation3;
    const std::string& folder = source ? context.SourceFolder() : context.TargetFolder();
    const std::string_view namePart =
        source ? AppContext::SourceNamePart(line) : AppContext::TargetNamePart(line);
    const std::vector<std::string> candidates =
        context.VersionCandidates(folder, namePart, source ? LastSourceVersion : LastTargetVersion);
    const std::string generationText = std::to_string(generation);
    auto installed = [&](const std::string& version) {
        return std::find(candidates.begin(), candidates.end(), version) != candidates.end();
    };

    CompareDescriptionSet set;
    if (!requested.empty()) {
        if (!installed(requested)) {
            std::string list;
            for (const std::string& candidate : candidates) {
                if (!list.empty()) list += ", ";
                list += VersionDisplayText(candidate);
            }
            context.host().ShowText(CompareText(
                context, m::VersionNotInstalled,
                {generationText, VersionDisplayText(requested), list.empty() ? "-" : list}));
            return std::nullopt;
        }
        set.version = requested;
    } else if (!headerVersion.empty() && installed(headerVersion)) {
        set.version = headerVersion;
    } else if (!candidates.empty()) {
        set.version = candidates.back();
    } else {
        context.host().ShowText(CompareText(context, m::NoDescription, {generationText, folder}));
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
        set.description = std::make_unique<SourceSetDescription>(*set.source);
    } else {
        set.target = std::make_unique<TargetParameterSet>();
        TargetDescription loader;
        const bool loaded = loader.LoadTargetSet(files, context.host(), *set.target);
        loader.CloseTargetDescriptionFiles();
        if (!loaded) return std::nullopt;
        set.description = std::make_unique<TargetSetDescription>(set.target->ColKR4);
    }
    return set;
}

}  // namespace paramorph

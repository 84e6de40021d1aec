#include "files/ConversionLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <span>
#include <system_error>

#include "description/BinaryFile.h"
#include "files/SaveLock.h"
#include "files/TargetDnlFile.h"
#include "files/TextFileBuilder.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/MessageSink.h"
#include "model/TextHelpers.h"
#include "model/Utf8Path.h"

namespace paramorph {
namespace {

constexpr std::size_t kMarkerColumn = 1;
constexpr std::size_t kKeyColumn = 5;
constexpr std::size_t kValueColumn = 13;
constexpr std::size_t kNameColumn = 50;
constexpr std::size_t kSourceColumn = 15;
constexpr std::size_t kSourceValueColumn = 27;
constexpr std::size_t kSourceNameColumn = 45;
constexpr std::size_t kNoteColumn = 15;

// CRC-32 (the polynomial of zip and PNG, reflected), eight bytes per step ("slicing by 8"):
// table k gives the CRC of a byte followed by k zero bytes, so that the eight bytes of a step are
// looked up independently of one another. Table 0 is the usual one-byte table.
using CrcTable = std::array<std::uint32_t, 256>;
constexpr std::array<CrcTable, 8> kCrcTables = [] {
    std::array<CrcTable, 8> tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    }
    return tables;
}();

// Four bytes as a little-endian number.
std::uint32_t LittleEndian32(const char* p) {
    const auto byte = [p](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// The stamp line of the English table, for a translation that lacks its placeholders.
constexpr std::string_view kStampTemplate = "Target file check: CRC-32 |1 over |2 bytes";
constexpr std::string_view kStampChecksum = "CRC-32 |1";
constexpr std::string_view kStampBytes = "|2";
constexpr std::string_view kStampMark = "CRC-32 ";
// The stamp is the log's third line (after the title and the date, which hold no line end).
constexpr int kStampLine = 3;
// Bytes read from the start of a log to find its stamp; title and date are far shorter.
constexpr std::size_t kLogHeadBytes = 16 * 1024;
// Waiting for a save going on before a log is compared with its target.
constexpr std::chrono::milliseconds kCheckLockWait{30000};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The template holds "CRC-32 |1" and after it "|2", with no digit in between (the reader takes
// the first number after the checksum as the length).
bool UsableStampTemplate(std::string_view text) {
    const std::size_t checksum = text.find(kStampChecksum);
    if (checksum == std::string_view::npos) return false;
    const std::size_t after = checksum + kStampChecksum.size();
    const std::size_t bytes = text.find(kStampBytes, after);
    if (bytes == std::string_view::npos) return false;
    const std::string_view between = text.substr(after, bytes - after);
    return std::none_of(between.begin(), between.end(), IsDigit);
}

std::string ReplaceFirst(std::string text, std::string_view placeholder, std::string_view value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The stamp of a file's bytes, read in pieces; false when it cannot be read.
bool StampOfFile(const std::filesystem::path& path, TargetStamp& stamp, std::string& error) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        error = "cannot be opened";
        return false;
    }
    TargetStampMaker maker;
    std::string buffer(64 * 1024, '\0');
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) maker.Add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    stamp = maker.Stamp();
    return true;
}

// The stamp in the third line of a log; nullopt when there is none (false when the log cannot
// be read).
bool StampOfLog(const std::filesystem::path& path, std::optional<TargetStamp>& stamp,
                std::string& error) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        error = "cannot be opened";
        return false;
    }
    std::string head(kLogHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.bad()) {
        error = "read error";
        return false;
    }
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t start = 0;
    for (int line = 1; line < kStampLine; ++line) {
        start = head.find('\n', start);
        if (start == std::string::npos) {
            stamp.reset();
            return true;
        }
        ++start;
    }
    const std::size_t end = head.find('\n', start);
    if (end == std::string::npos) {  // no whole third line
        stamp.reset();
        return true;
    }
    std::string_view line(head.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    stamp = ParseTargetStampLine(line);
    return true;
}

const std::string& MarkerOf(int status, const LogTexts& texts) {
    static const std::string none;
    switch (status) {
        case ParTypeNotConverted:
            return texts.markerNotConverted;
        case ParTypeConverted:
        case ParTypeCopied:
            return texts.markerConverted;
        case ParTypeUserInput:
            return texts.markerUserInput;
        case ParTypeDefault:
            return texts.markerDefault;
        default:
            return none;
    }
}

// "= ", value, a blank, unit and a blank from `column` on: the value part of every log line.
// Returns the number of characters the value took.
template <class Record>
std::size_t WriteValueAndUnit(TextFileBuilder& log, std::size_t column, const Record& record) {
    log.TabTo(column);
    log.AppendAscii("= ");
    const std::size_t before = log.LineLength();
    log.Append(record.SValue());
    const std::size_t valueLength = log.LineLength() - before;
    log.AppendAscii(' ');
    log.Append(record.dimension());
    log.AppendAscii(' ');
    return valueLength;
}

// "= " value, unit and name of a record that fed a value: the value from kSourceValueColumn,
// the name from kSourceNameColumn.
template <class Record>
void WriteLinkedValue(TextFileBuilder& log, const Record& record) {
    WriteValueAndUnit(log, kSourceValueColumn, record);
    log.TabTo(kSourceNameColumn);
    log.Append(record.text());
    log.EndLine();
}

template <class Record>
void WriteLinkedLine(TextFileBuilder& log, std::string_view label, const Record& record) {
    log.TabTo(kSourceColumn);
    log.AppendAscii(label);
    log.Append(record.key());
    WriteLinkedValue(log, record);
}

}  // namespace

LogTexts LogTexts::FromMessages(const std::function<std::string(int)>& message) {
    LogTexts texts;
    texts.markerConverted = message(MsgLogMarkerConverted);
    texts.markerDefault = message(MsgLogMarkerDefault);
    texts.markerNotConverted = message(MsgLogMarkerNotConverted);
    texts.markerUserInput = message(MsgLogMarkerUserInput);
    texts.titleStandard = message(MsgLogTitleStandard);
    texts.titleVector = message(MsgLogTitleVector);
    texts.conversionDate = message(MsgLogConversionDate);
    texts.source = message(MsgLogSource);
    texts.sourceFileHeader = message(MsgLogSourceFileHeader);
    texts.target = message(MsgLogTarget);
    texts.targetStamp = message(MsgLogTargetStamp);
    return texts;
}

void WriteLogHeader(TextFileBuilder& log, const LogHeaderInfo& info, const LogTexts& texts) {
    log.AppendLine(info.driveLine == DriveLineVector ? texts.titleVector : texts.titleStandard);
    log.Append(texts.conversionDate);
    log.Append(info.dateText);
    log.AppendAscii(' ');
    log.AppendLine(info.timeText);
    if (info.targetStamp) log.AppendLine(TargetStampLine(*info.targetStamp, texts.targetStamp));
    log.EndLine();
    log.Append(texts.source);
    log.AppendLine(info.sourceFile);
    if (!info.noHeader) {
        log.AppendLine(texts.sourceFileHeader);
        for (const std::string& line : info.sourceHeader) log.AppendLine(line);
        log.EndLine();
    }
    log.Append(texts.target);
    log.AppendLine(info.targetFile);
    log.EndLine();
}

void WriteLogEntry(TextFileBuilder& log, const CParameterKR4& record, const LogTexts& texts) {
    const CLogInfo& info = record.loginfo();
    const int status = info.ParType();

    log.TabTo(kMarkerColumn);
    log.Append(MarkerOf(status, texts));
    log.TabTo(kKeyColumn);
    log.AppendAscii("P");
    log.Append(record.key());
    // The length as the target file's line measures it (ValueTextTooLong).
    const bool tooLong = WriteValueAndUnit(log, kValueColumn, record) > kDnlValueWidth;
    log.Append(record.valueText());
    log.TabTo(kNameColumn);
    log.Append(record.text());
    log.AppendAscii(' ');
    log.Append(record.IndexText());
    log.EndLine();

    // Peek: writing the log must not create list objects in the records.
    const KR3List* sources = info.PeekColKR3Objects();
    if (status == ParTypeConverted) {
        if (sources != nullptr) {
            for (const CParameterKR3* source : *sources) {
                if (source != nullptr) WriteLinkedLine(log, "KR3: P", *source);
            }
        }
        if (const KR4List* linked = info.PeekColKR4Objects()) {
            for (const CParameterKR4* target : *linked) {
                if (target != nullptr) WriteLinkedLine(log, "KR4: P", *target);
            }
        }
    } else if (status == ParTypeCopied && sources != nullptr && !sources->empty() &&
               sources->front() != nullptr) {
        const CParameterKR3& source = *sources->front();
        log.TabTo(kValueColumn);
        log.AppendAscii("= KR3: P");
        log.Append(source.key());
        WriteLinkedValue(log, source);
    }

    if (!info.LogText().empty()) {
        log.TabTo(kNoteColumn);
        log.AppendLine(info.LogText());
    }
    if (tooLong) {
        log.TabTo(kNoteColumn);
        log.AppendLine(texts.longValueNote);
    }
}

void WriteNotCarriedOver(TextFileBuilder& log, const NotCarriedOverSection& section) {
    if (section.heading.empty()) return;
    log.EndLine();
    log.AppendLine(section.heading);
    if (section.lines.empty()) {
        log.TabTo(kKeyColumn);
        log.AppendLine(section.noneText);
        return;
    }
    // The same for every line.
    const std::string defaultPart = " (" + section.defaultLabel + ": ";
    for (const NotCarriedOverLine& line : section.lines) {
        // The form of a block's source lines: a KORVEL 3 key never stands where a target's does.
        log.TabTo(kSourceColumn);
        log.AppendAscii("KR3: P");
        log.Append(line.key);
        log.TabTo(kSourceValueColumn);
        log.AppendAscii("= ");
        log.Append(line.value);
        log.AppendAscii(' ');
        log.TabTo(kSourceNameColumn);
        log.Append(line.name);
        log.Append(defaultPart);
        log.Append(line.defaultValue);
        log.AppendAscii(')');
        log.EndLine();
    }
}

std::filesystem::path LogFileName(const std::filesystem::path& targetFile) {
    const std::string name = PathText(targetFile.filename());
    const auto point = name.rfind('.');
    std::string logName =
        point == std::string::npos ? name + ".log" : name.substr(0, point + 1) + "log";
    // On case-insensitive file systems X.LOG and X.log are one file: compare without case.
    if (LowerAscii(logName) == LowerAscii(name)) logName = name + ".log";
    return targetFile.parent_path() / PathFromUtf8(logName);
}

void TargetStampMaker::Add(std::string_view bytes) {
    const auto& t = kCrcTables;
    std::uint32_t crc = crc_;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        const std::uint32_t low = LittleEndian32(p) ^ crc;
        const std::uint32_t high = LittleEndian32(p + 4);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
              t[4][low >> 24] ^ t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^
              t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; p != end; ++p) crc = t[0][(crc ^ static_cast<unsigned char>(*p)) & 0xFFu] ^ (crc >> 8);
    crc_ = crc;
    bytes_ += bytes.size();
}

TargetStamp StampOf(std::string_view bytes) {
    TargetStampMaker maker;
    maker.Add(bytes);
    return maker.Stamp();
}

std::string TargetStampLine(const TargetStamp& stamp, std::string_view templateText) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string checksum(8, '0');
    std::uint32_t value = stamp.crc;
    for (std::size_t i = checksum.size(); i-- > 0; value >>= 4) checksum[i] = kHex[value & 0xFu];
    const std::string_view text = UsableStampTemplate(templateText) ? templateText : kStampTemplate;
    std::string line =
        ReplaceFirst(std::string(text), kStampChecksum, std::string(kStampMark) + checksum);
    return ReplaceFirst(std::move(line), kStampBytes, std::to_string(stamp.bytes));
}

std::optional<TargetStamp> ParseTargetStampLine(std::string_view line) {
    const std::size_t mark = line.find(kStampMark);
    if (mark == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(mark + kStampMark.size());
    if (rest.size() < 8) return std::nullopt;
    TargetStamp stamp;
    for (std::size_t i = 0; i < 8; ++i) {
        const int digit = HexValue(rest[i]);
        if (digit < 0) return std::nullopt;
        stamp.crc = (stamp.crc << 4) | static_cast<std::uint32_t>(digit);
    }
    rest.remove_prefix(8);
    if (!rest.empty() && HexValue(rest.front()) >= 0) return std::nullopt;  // a longer number
    const auto digits = std::find_if(rest.begin(), rest.end(), IsDigit);
    if (digits == rest.end()) return std::nullopt;
    const char* first = rest.data() + (digits - rest.begin());
    const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), stamp.bytes);
    if (error != std::errc{}) return std::nullopt;
    return stamp;
}

LogMatchResult MatchLogToTarget(const std::filesystem::path& targetFile) {
    LogMatchResult result;
    result.logFile = LogFileName(targetFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(result.logFile, error)) {
        result.match = LogMatch::NoLog;
        return result;
    }
    std::optional<TargetStamp> logged;
    if (!StampOfLog(result.logFile, logged, result.error)) {
        result.match = LogMatch::Unreadable;
        result.error = PathText(result.logFile) + ": " + result.error;
        return result;
    }
    if (!logged) {
        result.match = LogMatch::NotStamped;
        return result;
    }
    TargetStamp actual;
    if (!StampOfFile(targetFile, actual, result.error)) {
        result.match = LogMatch::Unreadable;
        result.error = PathText(targetFile) + ": " + result.error;
        return result;
    }
    result.match = actual == *logged ? LogMatch::Matches : LogMatch::Mismatch;
    return result;
}

LogMatchResult CheckLogOfTarget(const std::filesystem::path& targetFile) {
    SaveLock lock;
    // Where no lock file can be made the folder cannot be saved into either: compare as it is.
    // A save that holds the lock longer than the wait is compared with as well.
    lock.Acquire(targetFile.parent_path(), kCheckLockWait);
    return MatchLogToTarget(targetFile);
}

bool ReportLogMismatch(const std::filesystem::path& targetFile, MessageSink& messages) {
    const LogMatchResult result = CheckLogOfTarget(targetFile);
    if (result.match != LogMatch::Mismatch) return false;
    const std::string target = PathText(targetFile);
    const std::string log = PathText(result.logFile);
    const std::string_view values[] = {target, log};
    messages.ShowText(messages.FormatMessage(MsgLogMismatch, values));
    return true;
}

}  // namespace paramorph

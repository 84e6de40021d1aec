// Fuzz target: the two passes over a source DNL file (open-and-detect, then the value pass into
// a small source parameter set), read from memory in small chunks (the reader's chunk boundaries
// are crossed within short inputs). The input is the file's bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "files/DnlFormat.h"
#include "files/DnlLineReader.h"
#include "files/SourceDnlFile.h"
#include "model/CParameterKR3.h"
#include "model/ParameterSet.h"

namespace {

using namespace paramorph;

// A source set with one record of every value format the default texts give: r112, whole
// numbers, one to five decimals, a connector text, a default with too many decimals (no format)
// and one that is no number at all.
ColKR3Set MakeSourceSet() {
    struct Entry {
        std::int32_t number;
        std::int32_t index;
        bool indexed;
        std::string_view defaultText;
    };
    static constexpr Entry kEntries[] = {
        {0, 0, false, "0.00"},     {1, 0, false, "0"},          {2, 0, false, "10.0"},
        {52, 0, false, "0.000"},   {112, 0, false, "5"},        {554, 0, true, "722:0"},
        {554, 1, true, "0:0"},     {700, 0, true, "12.50"},     {700, 1, true, "1.2345"},
        {700, 2, true, "0.12345"}, {701, 0, false, "1.234567"}, {702, 0, false, "abc"},
        {9999, 999, false, "-7"},  {123, 45, false, ""},
    };
    ColKR3Set set;
    for (const Entry& entry : kEntries) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(entry.number, entry.index);
        record->SetIsIndexed(entry.indexed);
        record->SetSDefault(entry.defaultText);
        set.Add(std::move(record));
    }
    return set;
}

void CheckOpenResult(const SourceFileResult& result, const fuzz::CountingSink& sink,
                     std::size_t size) {
    using fuzz::Expect;
    Expect(result.ok == (result.outcome == SourceFileOutcome::Accepted), "ok and outcome disagree");
    Expect(result.scanned == (size > 0),
           "scanned although empty, or not scanned although not empty");
    Expect((result.outcome == SourceFileOutcome::Empty) == (size == 0), "empty outcome is wrong");
    Expect(result.outcome != SourceFileOutcome::CannotOpen, "the scratch file could not be opened");
    if (result.ok) {
        Expect(sink.count == 0, "an accepted file showed a message");
        Expect(result.info.driveLine == DriveLineStandard, "accepted without the standard line");
    } else {
        Expect(sink.count == 1, "a refusal did not show exactly one message");
        Expect(result.info.driveLine == DriveLineNone, "a refused file has a drive line");
    }
    const std::string& version = result.info.sourceVersion;
    // The version becomes part of description file names.
    Expect(version.empty() || IsVersionText(version), "source version is not three digits",
           version);
    for (const std::string& line : result.info.sourceHeader) {
        Expect(fuzz::IsValidUtf8(line), "header line is not UTF-8", line);
        Expect(line.empty() || !result.info.noHeader, "a file without header has a header line",
               line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The chunk size depends on the input, so that equal lines meet different boundaries.
    const std::size_t chunk = 7 + size % 29;

    fuzz::CountingSink openSink;
    DnlLineReader scan;
    scan.SetChunkSize(chunk);
    scan.OpenBytes(bytes);
    const SourceFileResult result = ScanSourceLines(scan, "source.dnl", openSink);
    // A file of a byte order mark only has no content either.
    const std::size_t content = bytes.starts_with("\xEF\xBB\xBF") ? size - 3 : size;
    CheckOpenResult(result, openSink, content);

    static const ColKR3Set prototype = MakeSourceSet();
    ColKR3Set set;
    for (const CParameterKR3& record : prototype) set.Add(std::make_unique<CParameterKR3>(record));
    fuzz::CountingSink valueSink;
    DnlLineReader values;
    values.SetChunkSize(chunk);
    values.OpenBytes(bytes);
    ReadSourceLines(values, "source.dnl", set, valueSink);
    fuzz::Expect(valueSink.count <= 1, "the value pass showed more than one report");
    for (const CParameterKR3& record : set) {
        fuzz::Expect(fuzz::IsValidUtf8(record.SValue()), "value text is not UTF-8",
                     record.SValue());
        // Columns 13 to 28: at most 16 characters of Windows-1252, 3 bytes each in UTF-8; a
        // value refused for running on past them shows at most kMaxShownValue characters.
        const std::size_t most = record.BadValue() ? 3 * kMaxShownValue : 48;
        fuzz::Expect(record.SValue().size() <= most, "value text longer than its column",
                     record.SValue());
        for (const char c : record.SValue()) {
            fuzz::Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                         "a control character reached a value text", record.SValue());
        }
        // A value that was taken must be one the format reads, and finite.
        if (!record.BadValue() && record.Value().IsNumber()) {
            fuzz::Expect(std::isfinite(record.Value().AsDouble()), "a taken value is not finite",
                         record.SValue());
        }
    }
    return 0;
}

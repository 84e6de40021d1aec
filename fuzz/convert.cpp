// Fuzz target: a whole conversion of a source DNL file, as the workflow runs it on an accepted
// file: the source set and the target set are built once from the sample installation's
// description files and given back to one working copy before every input, the file's values (read
// from memory) go into the source set, the conversion rules run, and the target file and the log
// are built in memory. The input is the DNL file's bytes: the values of the file are the outside
// input that reaches every rule.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "convert/CConvert.h"
#include "description/DefaultFile.h"
#include "description/DescriptionFileSet.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "files/DnlFormat.h"
#include "files/DnlLineReader.h"
#include "files/SourceDnlFile.h"
#include "files/TargetDnlFile.h"
#include "files/TargetFileSaver.h"
#include "model/CLogInfo.h"
#include "model/Locale.h"
#include "model/TextHelpers.h"
#include "model/ValueFormat.h"
#include "support/FixedLocale.h"

#ifndef PARAMORPH_SAMPLES_DIR
#error "PARAMORPH_SAMPLES_DIR names the sample installation"
#endif

namespace {

using namespace paramorph;

const std::filesystem::path kDevice =
    std::filesystem::path(PARAMORPH_SAMPLES_DIR) / "install" / "Tessaro" / "System" / "device";

// Every line of a file built for outside use ends with CR LF, and no CR or LF stands alone.
// Searches with memchr: a loop over every byte here, instrumented for coverage, would cost more
// than building the texts.
void CheckLineEnds(std::string_view bytes, const char* what) {
    fuzz::Expect(bytes.empty() || bytes.size() >= 2, what);
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at < end;) {
        const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* lineEnd = lf != nullptr ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(at, '\r', lineEnd - at));
        // The only CR of a line is the one right before its LF; the last line ends with CR LF.
        fuzz::Expect(lf != nullptr && cr == lf - 1, what);
        at = lf + 1;
    }
}

// The sample sets, loaded once. The target loader stays open, so that value texts are read from
// its copy of the text file instead of reopening the file for every text.
struct SampleSets {
    ColKR3Set source;
    TargetDescription loader;
    TargetParameterSet target;
    SampleSets() {
        const DescriptionFileSet sourceFiles{kDevice / "Krst", "krst_", "031", ".eng"};
        const DescriptionFileSet targetFiles{kDevice / "Kr4s", "kr4s_", "012", ".eng"};
        fuzz::CountingSink sink;
        fuzz::Expect(LoadSourceSet(sourceFiles, sink, source),
                     "the sample source set does not load");
        fuzz::Expect(loader.LoadTargetSet(targetFiles, sink, target),
                     "the sample target set does not load");
    }
};

template <class Record>
void CopyRecords(const KeyedCollection<Record>& from, KeyedCollection<Record>& to) {
    to.Reserve(from.Count());
    for (const Record& record : from) to.EmplaceWith([](Record&) {}, record);
}

// The sets one input works on: copied from the samples once, then given the samples' records
// back after every input by assignment, which keeps the records' places (and their key index)
// and reuses the strings' storage instead of allocating a whole set per input.
struct WorkingSets {
    ColKR3Set source;
    ColKR4Set target;
    explicit WorkingSets(const SampleSets& samples) {
        CopyRecords(samples.source, source);
        CopyRecords(samples.target.ColKR4, target);
    }
    void Restore(const SampleSets& samples) {
        RestoreRecords(samples.source, source);
        RestoreRecords(samples.target.ColKR4, target);
    }
    template <class Record>
    static void RestoreRecords(const KeyedCollection<Record>& from, KeyedCollection<Record>& to) {
        // Reading values and converting only change records; a record added would leave the
        // two sets out of step.
        fuzz::Expect(to.Count() == from.Count(), "an input changed the number of records");
        for (std::size_t i = 0; i < from.Count(); ++i) to.At(i) = from.At(i);
    }
};

// The source keys whose line in `bytes` gives a value as written: a parameter line (number and
// index in their columns) whose value field holds something and nothing runs on past it. Read
// here on its own, without the reader under test, from the plain split of the input.
std::vector<bool> KeysReadAsWritten(std::string_view bytes, const ColKR3Set& set) {
    std::vector<bool> read(set.Count(), false);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (const std::string_view line : SplitLines(bytes)) {
        if (line.empty() || line.front() == ';') continue;
        const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
        const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
        if (!number || !index) continue;
        const std::size_t position = set.PositionOf(ParameterKey(*number, *index));
        if (position == set.Count()) continue;
        const bool holdsValue =
            !TrimSpaces(ColumnText(line, kDnlValueColumn, kDnlValueWidth)).empty();
        const bool runsOn = !TrimSpaces(TextAfterValueField(line)).empty();
        // The last line of a key decides, as in the reader.
        read[position] = holdsValue && !runsOn;
    }
    return read;
}

struct TargetResult {
    int status;
    std::string value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SampleSets samples;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    fuzz::CountingSink sink;
    DnlLineReader scan;
    scan.OpenBytes(bytes);
    const SourceFileResult opened = ScanSourceLines(scan, "source.dnl", sink);
    if (!opened.ok) return 0;

    // Given the samples' records back when the input is done, so that whatever the input
    // allocated in the records is freed within the input as well (libFuzzer takes an input that
    // allocates more than it frees for a possible leak and runs it again under the leak checker).
    static WorkingSets working(samples);
    struct RestoreAtEnd {
        WorkingSets& sets;
        ~RestoreAtEnd() { sets.Restore(samples); }
    } restoreAtEnd{working};
    ColKR3Set& colKR3 = working.source;
    DnlLineReader values;
    values.OpenBytes(bytes);
    ReadSourceLines(values, "source.dnl", colKR3, sink);

    ColKR4Set& colKR4 = working.target;
    const auto convert = [&] {
        CConvert engine;
        engine.SetColKR3(&colKR3);
        engine.SetColKR4(&colKR4);
        engine.ConvertKR4S();
    };
    convert();

    // A value marked converted comes from values that were read: give every source value the
    // input did not give as written another value and convert again; a target converted the
    // first time must come out the same, else it was computed from a value that was not read.
    {
        std::vector<TargetResult> first;
        first.reserve(colKR4.Count());
        for (const CParameterKR4& record : colKR4)
            first.push_back({record.loginfo().ParType(), record.SValue()});
        const std::vector<bool> read = KeysReadAsWritten(bytes, colKR3);
        for (std::size_t p = 0; p < colKR3.Count(); ++p) {
            CParameterKR3& record = colKR3.At(p);
            fuzz::Expect(read[p] || record.BadValue(),
                         "a source value not given as written is not marked bad", record.key());
            if (!read[p] || record.BadValue()) record.SetSValue("3");
        }
        WorkingSets::RestoreRecords(samples.target.ColKR4, colKR4);
        convert();
        for (std::size_t p = 0; p < colKR4.Count(); ++p) {
            const int status = first[p].status;
            if (status != ParTypeConverted && status != ParTypeCopied) continue;
            const CParameterKR4& record = colKR4.At(p);
            fuzz::Expect(record.loginfo().ParType() == status && record.SValue() == first[p].value,
                         "a target marked converted depends on a source value that was not read",
                         record.key());
        }
        // The sources as the input gave them, for the files below.
        WorkingSets::RestoreRecords(samples.source, colKR3);
        WorkingSets::RestoreRecords(samples.target.ColKR4, colKR4);
        DnlLineReader again;
        again.OpenBytes(bytes);
        fuzz::CountingSink quiet;
        ReadSourceLines(again, "source.dnl", colKR3, quiet);
        convert();
    }

    std::tm moment{};
    moment.tm_year = 124;
    moment.tm_mday = 1;
    const FixedLocale locale;
    TargetSaveRequest request;
    request.targetFile = fuzz::ScratchFolder() / "target.dnl";
    request.targetSet = &colKR4;
    request.noHeader = opened.info.noHeader;
    request.targetHeader = BuildTargetHeader(moment, locale, opened.info.sourceHeader, 1, "012");
    request.driveLine = 1;
    request.sourceFile = opened.info.sourceFile;
    request.sourceHeader = opened.info.sourceHeader;
    request.texts = LogTexts::FromMessages([](int n) { return "message " + std::to_string(n); });
    const TargetSaveContent content = BuildTargetSaveContent(request, "01.01.2024", "00:00");
    CheckLineEnds(content.targetBytes, "the target file has a line end other than CR LF");
    CheckLineEnds(content.logBytes, "the log has a line end other than CR LF");

    // The target file reads back: its header, then one line per record in set order, each naming
    // the record's number and index in the fixed columns.
    const auto lines = SplitLines(content.targetBytes);
    const std::size_t headerLines = request.noHeader ? 0 : request.targetHeader.size();
    fuzz::Expect(lines.size() == headerLines + colKR4.Count(),
                 "the target file is not one line per record");
    std::size_t i = headerLines;
    for (const CParameterKR4& record : colKR4) {
        const std::string_view line = lines[i++];
        fuzz::Expect(ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth) == record.number() &&
                         ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth) == record.index(),
                     "a target line does not name its record", line);
        // The value field is never overrun: a text wider than it leaves it blank.
        if (record.number() <= 9999 && record.index() <= 999)
            fuzz::Expect(line.size() == kDnlValueColumn - 1 + kDnlValueWidth,
                         "a target line is not 28 characters long", line);
    }
    return 0;
}

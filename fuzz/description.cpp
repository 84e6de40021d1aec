// Fuzz target: the description file loaders, from memory. The input holds the four files of one
// drive type: index (.zzz), description (.ppp) and language text file, each preceded by a 16-bit
// little-endian length, then the default file (.set) as the rest. Both the source loader and the
// target loader build their sets from the same files; the target records then read their value
// texts, first from the loaded copy and again from the text file on disk (written only then)
// after the loader closed it. Damaged files may load: then every record not marked damaged must
// have its description from bytes that were read, and the damage is reported once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "description/DescriptionFileSet.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "model/CEnumBitText.h"

namespace {

using namespace paramorph;

// Records whose value texts are read again through a reopened text file; each reopen costs a
// file open, so only a few.
constexpr std::size_t kReopenChecks = 8;

// The index file read here on its own: the first record of each number, 0-based offsets.
struct IndexRecordHere {
    std::int64_t ppp;
    std::int64_t name;
    std::int64_t firstIndexText;
    std::int64_t firstEnumText;
};

std::int64_t I32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

const IndexRecordHere* FindHere(std::string_view index, std::int32_t number, IndexRecordHere& out) {
    for (std::size_t at = 0; at + 18 <= index.size(); at += 18) {
        const auto stored = static_cast<std::int16_t>(
            static_cast<unsigned char>(index[at]) | static_cast<unsigned char>(index[at + 1]) << 8);
        if (stored != number) continue;
        out = {I32(index, at + 2), I32(index, at + 6), I32(index, at + 10), I32(index, at + 14)};
        return &out;
    }
    return nullptr;
}

bool Inside(std::string_view file, std::int64_t offset, std::int64_t size) {
    return offset >= 0 && offset + size <= static_cast<std::int64_t>(file.size());
}

// The property of the damage marking: a record that is not marked has its description from bytes
// that were read, that is from a record of the index file whose name field and description record
// lie wholly inside their files (and, for the target, its index text and the value text group it
// reads). A marked record is named in the load's report.
void CheckUnmarkedWasRead(const DescriptionBytes& bytes, std::int32_t number,
                          const std::string& key, bool marked, bool reported,
                          const CParameterKR4* target) {
    if (marked) {
        fuzz::Expect(reported, "a marked record without a report", key);
        return;
    }
    IndexRecordHere here{};
    fuzz::Expect(FindHere(bytes.index, number, here) != nullptr,
                 "an unmarked record the index file does not list", key);
    fuzz::Expect(Inside(bytes.text, here.name, 32), "an unmarked record's name was not read", key);
    fuzz::Expect(Inside(bytes.description, here.ppp, 26),
                 "an unmarked record's description was not read", key);
    if (target == nullptr) return;
    if (!target->IndexText().empty() && target->IndexText() != "?????") {
        fuzz::Expect(Inside(bytes.text, here.firstIndexText + 34 * target->index(), 32),
                     "an unmarked record's index text was not read", key);
    }
    if (target->enumTextSource() != nullptr && target->numberOfEnumLines() > 0) {
        fuzz::Expect(Inside(bytes.text, here.firstEnumText,
                            34 * (static_cast<std::int64_t>(target->numberOfEnumLines()) - 1) + 32),
                     "an unmarked record's value texts lie beyond the text file", key);
    }
}

void CheckSourceSet(const ColKR3Set& set) {
    for (const CParameterKR3& record : set) {
        fuzz::Expect(fuzz::IsValidUtf8(record.text()), "source name is not UTF-8", record.text());
        fuzz::Expect(fuzz::IsValidUtf8(record.SDefault()), "source default is not UTF-8");
        fuzz::Expect(set.Find(record.key()) == &record, "source record not found by its key");
    }
}

void CheckTexts(const std::vector<CEnumBitText>& lines, const CParameterKR4& record) {
    fuzz::Expect(lines.size() <= static_cast<std::size_t>(record.numberOfEnumLines()),
                 "more value text lines than the record has");
    for (const CEnumBitText& line : lines) {
        fuzz::Expect(fuzz::IsValidUtf8(line.Text1) && fuzz::IsValidUtf8(line.Text2),
                     "value text is not UTF-8", line.Text1);
    }
}

bool SameTexts(const std::vector<CEnumBitText>& a, const std::vector<CEnumBitText>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Typ != b[i].Typ || a[i].LineNr != b[i].LineNr || a[i].Value != b[i].Value ||
            a[i].Text1 != b[i].Text1 || a[i].Text2 != b[i].Text2) {
            return false;
        }
    }
    return true;
}

void ExerciseTargetSet(TargetDescription& loader, TargetParameterSet& set,
                       const DescriptionFileSet& files, std::string_view text) {
    fuzz::Expect(set.BinectorSources.Count() >= 2 && set.ConnectorSources.Count() >= 2,
                 "a source list lacks its fixed entries");
    std::vector<std::vector<CEnumBitText>> loadedTexts;
    std::vector<CParameterKR4*> withTexts;
    for (CParameterKR4& record : set.ColKR4) {
        fuzz::Expect(fuzz::IsValidUtf8(record.text()), "target name is not UTF-8", record.text());
        fuzz::Expect(fuzz::IsValidUtf8(record.IndexText()), "index text is not UTF-8");
        fuzz::Expect(set.ColKR4.Find(record.key()) == &record,
                     "target record not found by its key");
        if (record.isIndexed()) {
            fuzz::Expect(set.ColKR4.Find(std::to_string(record.number()) + ".0") != nullptr,
                         "indexed record without index 0", record.key());
        }
        // What "accept defaults" does: the default becomes the value (and its value text is read).
        record.SetSValue(record.SDefault());
        fuzz::Expect(fuzz::IsValidUtf8(record.valueText()), "value text is not UTF-8");
        std::vector<CEnumBitText> texts = record.GetEnumBitTexts();
        CheckTexts(texts, record);
        if (record.enumTextSource() != nullptr && withTexts.size() < kReopenChecks) {
            withTexts.push_back(&record);
            loadedTexts.push_back(std::move(texts));
        }
    }

    // After the loader closed its files the records reopen the text file by its path; the file on
    // disk holds the same bytes as the loaded copy, so the texts must be the same.
    if (!withTexts.empty()) fuzz::WriteBytes(files.TextPath(), text);
    loader.CloseTargetDescriptionFiles();
    for (std::size_t i = 0; i < withTexts.size(); ++i) {
        const std::vector<CEnumBitText> again = withTexts[i]->GetEnumBitTexts();
        fuzz::Expect(SameTexts(loadedTexts[i], again),
                     "value texts differ between the loaded and the reopened text file",
                     withTexts[i]->key());
    }
    if (set.textFiles) {
        fuzz::Expect(set.textFiles->OpenCount() == 0, "a text file handle was left open");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DescriptionFileSet files{fuzz::ScratchFolder(), "fz_", "001", ".eng"};
    fuzz::InputParts parts(data, size);
    DescriptionBytes bytes;
    bytes.index = std::string(parts.Next());
    bytes.description = std::string(parts.Next());
    bytes.text = std::string(parts.Next());
    bytes.defaults = std::string(parts.Rest());

    {
        fuzz::CountingSink sink;
        SourceDescription loader;
        ColKR3Set colKR3;
        loader.OpenSourceDescriptionBytes(files, bytes);
        const bool ok = loader.LoadSourceIndex(sink) && loader.LoadSourceParameters(colKR3, sink);
        // A refusal is one message; a load one report when it found damage, else none.
        fuzz::Expect(sink.count == (ok && loader.LastDamage().Empty() ? 0 : 1),
                     "source load: not exactly one message per refusal or damage report");
        if (ok) {
            CheckSourceSet(colKR3);
            for (const CParameterKR3& record : colKR3) {
                CheckUnmarkedWasRead(bytes, record.number(), record.key(),
                                     record.DescriptionDamaged(), sink.count == 1, nullptr);
                fuzz::Expect(!record.DescriptionDamaged() || record.BadValue(),
                             "a damaged source record counts as a good value", record.key());
            }
        }
    }
    {
        fuzz::CountingSink sink;
        TargetDescription loader;
        TargetParameterSet set;
        const std::string text = bytes.text;
        const DescriptionBytes read = bytes;
        const bool ok = loader.LoadTargetSetFromBytes(files, std::move(bytes), sink, set);
        fuzz::Expect(sink.count == (ok && loader.LastDamage().Empty() ? 0 : 1),
                     "target load: not exactly one message per refusal or damage report");
        if (ok) {
            for (const CParameterKR4& record : set.ColKR4) {
                CheckUnmarkedWasRead(read, record.number(), record.key(),
                                     record.DescriptionDamaged(), sink.count == 1, &record);
            }
        }
        // The records reopen the text file by its path once the loader closed it: only then is
        // a file written.
        if (ok) ExerciseTargetSet(loader, set, files, text);
    }
    return 0;
}

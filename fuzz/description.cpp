// Fuzz target: the description file loaders, from memory. The input holds the four files of one
// drive type: index (.zzz), description (.ppp) and language text file, each preceded by a 16-bit
// little-endian length, then the default file (.set) as the rest. Both the source loader and the
// target loader build their sets from the same files; the target records then read their value
// texts, first from the loaded copy and again from the text file on disk (written only then)
// after the loader closed it.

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
        ColKR3Set colKR3;
        const bool ok = LoadSourceSetFromBytes(files, bytes, sink, colKR3);
        fuzz::Expect(sink.count == (ok ? 0 : 1),
                     "source load: not exactly one message per refusal");
        if (ok) CheckSourceSet(colKR3);
    }
    {
        fuzz::CountingSink sink;
        TargetDescription loader;
        TargetParameterSet set;
        const std::string text = bytes.text;
        const bool ok = loader.LoadTargetSetFromBytes(files, std::move(bytes), sink, set);
        fuzz::Expect(sink.count == (ok ? 0 : 1),
                     "target load: not exactly one message per refusal");
        // The records reopen the text file by its path once the loader closed it: only then is
        // a file written.
        if (ok) ExerciseTargetSet(loader, set, files, text);
    }
    return 0;
}

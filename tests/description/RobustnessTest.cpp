// Broken description files must never crash a load: every truncation and random damage of a valid
// set either loads (the set is sound, the damage named in one report, and what a cut binary file
// left unmarked is as the whole file gave it) or is refused with exactly one message.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "RecordFacts.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using testsupport::ReadBytes;
using testsupport::RecordingSink;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr const char* kSource = R"(
prefix kr4s_
version 001
param 700
name Speed
type float
decimals 2
unit 11 67
limits -10 100
default 5.00
param 2000
name Setpoints
index 0 0 A
index 1 1 B
index 2 2 C
param 100
name Mode
type enum
flags connector-out binector-out
value 0 Off
value 1 On
value 2 Auto
default 1
param 101
name Bits
type bits
flags binector-out
bit 0 0 Off
bit 0 1 On
bit 3 1 Three
default 0000000000001001
param 300
name Indexed enum
type enum
index 0 1 First
index 1 2 Second
value 0 A
value 1 B
value 2 C
)";

std::string Facts(CParameterKR4& record) { return testing::TargetRecordFacts(record); }

using FactsByKey = std::map<std::string, std::string>;

// Loads the damaged files as target and as source and checks what came out: a refusal is one
// message; a load names the damage in one report when it marked a record. With `intact` (the
// facts of the whole files), every record that is not marked must be as the whole files gave it.
void LoadAndCheck(const DescriptionFileSet& target, const DescriptionFileSet& source,
                  const std::string& what, const FactsByKey* intact = nullptr,
                  FactsByKey* facts = nullptr) {
    {
        RecordingSink sink;
        TargetDescription loader;
        TargetParameterSet set;
        const bool ok = loader.LoadTargetSet(target, sink, set);
        loader.CloseTargetDescriptionFiles();
        if (!ok) {
            EXPECT_EQ(sink.Count(), 1u) << what;
            EXPECT_EQ(set.ColKR4.Count(), 0u) << what;
        } else {
            EXPECT_EQ(sink.Count(), loader.LastDamage().Empty() ? 0u : 1u) << what;
            for (CParameterKR4& record : set.ColKR4) {
                EXPECT_EQ(record.key(),
                          std::to_string(record.number()) + "." + std::to_string(record.index()))
                    << what;
                if (record.DescriptionDamaged()) {
                    EXPECT_FALSE(loader.LastDamage().Empty()) << what << " " << record.key();
                } else if (intact != nullptr) {
                    const auto it = intact->find(record.key());
                    ASSERT_NE(it, intact->end()) << what << " " << record.key();
                    EXPECT_EQ(Facts(record), it->second) << what << " " << record.key();
                }
                if (facts != nullptr) (*facts)[record.key()] = Facts(record);
                // Value texts are read after the files were closed, from the damaged text file.
                const auto lines = record.GetEnumBitTexts();
                EXPECT_LE(lines.size(),
                          static_cast<std::size_t>(std::max(0, record.numberOfEnumLines())))
                    << what;
                record.SetValue(ParValue::Int32(1));
            }
            EXPECT_GE(set.BinectorSources.Count(), 2u) << what;
            EXPECT_EQ(set.textFiles->OpenCount(), 0u) << what;
        }
    }
    {
        RecordingSink sink;
        SourceDescription loader;
        ColKR3Set set;
        const bool ok = loader.OpenSourceDescriptionFiles(source, sink) &&
                        loader.LoadSourceIndex(sink) && loader.LoadSourceParameters(set, sink);
        if (!ok) {
            EXPECT_EQ(sink.Count(), 1u) << what;
        } else {
            EXPECT_EQ(sink.Count(), loader.LastDamage().Empty() ? 0u : 1u) << what;
            for (const CParameterKR3& record : set) {
                if (record.DescriptionDamaged()) {
                    EXPECT_FALSE(loader.LastDamage().Empty()) << what;
                }
            }
        }
    }
}

class Robustness : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = testsupport::WriteDescription(dir_ / "target", kSource, ".fra");
        paths_ = {target_.IndexPath(), target_.DescriptionPath(), target_.TextPath(),
                  target_.DefaultPath()};
        for (const auto& path : paths_) originals_.push_back(ReadBytes(path));
    }

    // Loads from a fresh folder in which one file is replaced by `bytes` (the others are links to
    // the intact files: rewriting files in place would make the file system flush every round).
    void LoadDamaged(std::size_t file, const std::string& bytes, const std::string& what,
                     const FactsByKey* intact = nullptr) {
        const auto folder = dir_ / ("round" + std::to_string(round_++));
        std::filesystem::create_directory(folder);
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            const auto path = folder / paths_[i].filename();
            if (i == file) {
                WriteBytes(path, bytes);
            } else {
                std::filesystem::create_hard_link(paths_[i], path);
            }
        }
        DescriptionFileSet target = target_;
        target.folder = folder;
        LoadAndCheck(target, target, paths_[file].filename().string() + " " + what, intact);
        std::filesystem::remove_all(folder);
    }

    TempDir dir_;
    DescriptionFileSet target_;
    int round_ = 0;
    std::vector<std::filesystem::path> paths_;
    std::vector<std::string> originals_;
};

TEST_F(Robustness, EveryTruncationOfEveryFile) {
    FactsByKey intact;
    LoadAndCheck(target_, target_, "intact", nullptr, &intact);
    for (std::size_t file = 0; file < paths_.size(); ++file) {
        const std::string& original = originals_[file];
        // A cut binary file leaves every record it does not mark as it was; a default file cut at
        // a line end cannot always be told from a shorter one, so only the rest is checked there.
        const bool binary = paths_[file].extension() != ".set";
        // Every length near the record boundaries, and a stride through the rest.
        for (std::size_t length = 0; length < original.size();
             length += (length % 34 < 3 || length < 80) ? 1 : 7) {
            LoadDamaged(file, original.substr(0, length), "cut to " + std::to_string(length),
                        binary ? &intact : nullptr);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(Robustness, RandomDamage) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        const std::size_t file = random() % paths_.size();
        std::string bytes = originals_[file];
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes && !bytes.empty(); ++i) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random() & 0xFF);
                    break;  // any byte
                case 1:
                    bytes[at] = static_cast<char>(bytes[at] ^ 0x80);
                    break;  // the sign bit
                default:
                    bytes.insert(at, 1, static_cast<char>(random() & 0xFF));
                    break;
            }
        }
        LoadDamaged(file, bytes, "damaged in round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Many more rounds in memory, damaging several files at once; value texts are read while the
// loader's copy of the text file is open.
TEST(RobustnessInMemory, RandomDamageToAllFiles) {
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), kSource, ".esp");
    const DescriptionBytes intact{ReadBytes(files.IndexPath()), ReadBytes(files.DescriptionPath()),
                                  ReadBytes(files.TextPath()), ReadBytes(files.DefaultPath())};
    std::mt19937 random(7);
    const auto damage = [&random](std::string& bytes) {
        const int changes = static_cast<int>(random() % 6);
        for (int i = 0; i < changes && !bytes.empty(); ++i) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(random() & 0xFF);
                    break;
                case 1:
                    bytes.erase(at, 1 + random() % 40);
                    break;
                case 2:
                    bytes.insert(at, 1 + random() % 40, static_cast<char>(random() & 0xFF));
                    break;
                default:
                    bytes.resize(at);
                    break;
            }
        }
    };
    for (int round = 0; round < 3000; ++round) {
        DescriptionBytes bytes = intact;
        damage(bytes.index);
        damage(bytes.description);
        damage(bytes.text);
        damage(bytes.defaults);
        RecordingSink sink;
        TargetDescription loader;
        loader.OpenTargetDescriptionBytes(files, bytes);
        TargetParameterSet set;
        if (loader.LoadTargetIndex(sink) && loader.LoadTargetParameters(set, sink)) {
            ASSERT_EQ(sink.Count(), loader.LastDamage().Empty() ? 0u : 1u) << round;
            for (CParameterKR4& record : set.ColKR4) {
                const auto lines = record.GetEnumBitTexts();
                ASSERT_LE(lines.size(),
                          static_cast<std::size_t>(std::max(0, record.numberOfEnumLines())));
                for (const auto& line : lines) ASSERT_GE(line.Text1.size(), 32u) << round;
            }
        } else {
            ASSERT_EQ(sink.Count(), 1u) << round;
            ASSERT_EQ(set.ColKR4.Count(), 0u) << round;
        }
        SourceDescription source;
        sink.Clear();
        source.OpenSourceDescriptionBytes(files, bytes);
        ColKR3Set sourceSet;
        const bool loaded =
            source.LoadSourceIndex(sink) && source.LoadSourceParameters(sourceSet, sink);
        ASSERT_EQ(sink.Count(), loaded && source.LastDamage().Empty() ? 0u : 1u) << round;
    }
}

}  // namespace
}  // namespace paramorph

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DescriptionSource.h"
#include "description/DescriptionFileSet.h"
#include "model/MessageSink.h"

namespace paramorph::testsupport {

// Builds the description files of a descgen source text (see tools/descgen/README.md) into
// `folder` and returns where they lie, with `textExtension` as the language. Throws
// std::runtime_error with descgen's message when the source is refused.
//
//   TempDir dir;
//   const auto files = WriteDescription(dir.Path(), R"(
//     prefix kr4s_
//     version 012
//     param 700
//     name Speed
//     type float
//     decimals 2
//     limits 0 100
//     default 50.00
//   )");
DescriptionFileSet WriteDescription(const std::filesystem::path& folder,
                                    std::string_view sourceText,
                                    std::string_view textExtension = ".eng");

// The same from a source built in code.
DescriptionFileSet WriteDescription(const std::filesystem::path& folder,
                                    const descgen::DescriptionSource& source,
                                    std::string_view textExtension = ".eng");

// Replaces the default file (.set) of a written set by these lines (CR LF added), for default
// files that descgen would refuse to write.
void WriteDefaultLines(const DescriptionFileSet& files, const std::vector<std::string>& lines);

// One default-file line: number in columns 1 to 4, index in 6 to 8, default from column 13 on.
std::string DefaultLine(int number, int index, std::string_view defaultText);

// Little-endian byte builders for hand-made binary fixtures.
void PutU8(std::string& bytes, std::uint8_t value);
void PutU16(std::string& bytes, std::uint16_t value);
void PutU32(std::string& bytes, std::uint32_t value);
void PutI32(std::string& bytes, std::int32_t value);
void PutF32(std::string& bytes, float value);
// A 32-byte text field (space padded) plus the two unread bytes of its 34-byte slot.
void PutTextSlot(std::string& bytes, std::string_view cp1252Text);

// A MessageSink that keeps what it was told.
class RecordingSink : public MessageSink {
public:
    void ShowMessage(int number, std::string_view value = {}) override {
        messages.emplace_back(number, std::string(value));
    }
    void ShowText(std::string_view text) override { texts.emplace_back(text); }

    std::size_t Count() const { return messages.size() + texts.size(); }
    void Clear() {
        messages.clear();
        texts.clear();
    }

    std::vector<std::pair<int, std::string>> messages;
    std::vector<std::string> texts;
};

}  // namespace paramorph::testsupport

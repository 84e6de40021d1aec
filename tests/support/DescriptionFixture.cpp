/*
 * Turns a description source, given as text or built in code, into files on disk and returns the
 * folder, prefix, version and extension by which they are found again. The text overload only
 * parses and then hands on to the source overload, so a refusal by descgen reaches the test as an
 * exception from either. The Put functions append to the caller's string, so the order of calls is
 * the byte layout.
 */
#include "support/DescriptionFixture.h"

#include <bit>
#include <cstdio>
#include <stdexcept>

#include "support/TempDir.h"

namespace paramorph::testsupport {
namespace {

DescriptionFileSet FileSetOf(const std::filesystem::path& folder,
                             const descgen::DescriptionSource& source,
                             std::string_view textExtension) {
    DescriptionFileSet files;
    files.folder = folder;
    files.prefix = source.prefix;
    files.version = source.version;
    files.textExtension = std::string(textExtension);
    return files;
}

}  // namespace

DescriptionFileSet WriteDescription(const std::filesystem::path& folder,
                                    std::string_view sourceText, std::string_view textExtension) {
    descgen::DescriptionSource source;
    descgen::SourceError error;
    if (!descgen::ParseDescriptionSource(sourceText, source, error)) {
        throw std::runtime_error(descgen::FormatSourceError("fixture source", error));
    }
    return WriteDescription(folder, source, textExtension);
}

DescriptionFileSet WriteDescription(const std::filesystem::path& folder,
                                    const descgen::DescriptionSource& source,
                                    std::string_view textExtension) {
    std::string error;
    if (!descgen::WriteDescriptionFiles(source, folder, error)) throw std::runtime_error(error);
    return FileSetOf(folder, source, textExtension);
}

void WriteDefaultLines(const DescriptionFileSet& files, const std::vector<std::string>& lines) {
    std::string bytes;
    // The last line gets its CR LF too; an empty list leaves an empty file.
    for (const auto& line : lines) bytes += line + "\r\n";
    WriteBytes(files.DefaultPath(), bytes);
}

std::string DefaultLine(int number, int index, std::string_view defaultText) {
    char head[32];
    // The head is 4 + 1 + 3 + 4 = 12 characters, so the default starts in column 13: 700 and 1
    // give "0700 001" and four spaces.
    std::snprintf(head, sizeof head, "%04d %03d    ", number, index);
    std::string line = head;
    std::string value(defaultText);
    // Pads a short default and cuts a long one, so the field is 16 characters wide either way.
    value.resize(16, ' ');
    return line + value;
}

void PutU8(std::string& bytes, std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }

void PutU16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& bytes, std::uint32_t value) {
    // Low byte first: 0x12345678 is appended as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void PutI32(std::string& bytes, std::int32_t value) {
    PutU32(bytes, static_cast<std::uint32_t>(value));
}

void PutF32(std::string& bytes, float value) { PutU32(bytes, std::bit_cast<std::uint32_t>(value)); }

void PutTextSlot(std::string& bytes, std::string_view cp1252Text) {
    // Longer text is cut at 32 bytes, which keeps the slot at 34 bytes.
    std::string field(cp1252Text.substr(0, 32));
    field.resize(32, ' ');
    bytes += field;
    bytes += "\r\n";
}

}  // namespace paramorph::testsupport

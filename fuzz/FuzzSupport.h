#pragma once

// Shared pieces of the fuzz targets: a message sink that only counts, a scratch folder for the
// parsers that take a path, and checks of the promises the parsers make about their results.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/MessageSink.h"

namespace paramorph::fuzz {

// Counts what the code under test would have shown; the texts are kept so that they are
// built (and checked for UTF-8) like the real ones.
class CountingSink : public MessageSink {
public:
    void ShowMessage(int number, std::string_view value = {}) override;
    void ShowText(std::string_view text) override;

    int count = 0;
    int lastNumber = 0;  // 0 for a fixed text
};

// A folder of this process, created on first use in the folder for temporary files ($TMPDIR,
// else /tmp; %TEMP% on Windows) and removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces the file at `path` by these bytes; aborts when it cannot (the harness is broken then,
// not the code under test).
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Stops the run with a message when a promise of the code under test is broken; libFuzzer then
// keeps the input as a crash.
[[noreturn]] void Broken(const char* what, std::string_view detail = {});
inline void Expect(bool condition, const char* what, std::string_view detail = {}) {
    if (!condition) Broken(what, detail);
}

// Splits fuzz input into parts: each of the first `count - 1` parts is preceded by a 16-bit
// little-endian length (clamped to what is left); the last part is the rest.
class InputParts {
public:
    InputParts(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}
    std::string_view Next();
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace paramorph::fuzz

/*
 * Supplies fuzz targets with message checks, scratch storage and input splitting. A failed check
 * ends in Broken, which prints the promise and aborts, so no caller has to handle an error return.
 * The sink tests each text for UTF-8 before counting it. Input is split by views that shrink from
 * the front, so the bytes must outlive the parts and the parts must be taken in order.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace paramorph::fuzz {

namespace {

// PARAMORPH_FUZZ_VERBOSE=1 prints every message, to see why an input is refused when replaying it.
bool Verbose() {
    // The environment is read once, on the first call; unset, empty or any value starting with '0'
    // means quiet.
    static const bool verbose = [] {
        const char* value = std::getenv("PARAMORPH_FUZZ_VERBOSE");
        return value != nullptr && *value != '\0' && *value != '0';
    }();
    return verbose;
}

}  // namespace

void CountingSink::ShowMessage(int number, std::string_view value) {
    if (Verbose())
        std::fprintf(stderr, "message %d [%.*s]\n", number, static_cast<int>(value.size()),
                     value.data());
    // Checked after the verbose print, so a refused value still shows up in the output before the
    // abort.
    Expect(IsValidUtf8(value), "message value is not UTF-8", value);
    ++count;
    lastNumber = number;
}

void CountingSink::ShowText(std::string_view text) {
    if (Verbose())
        std::fprintf(stderr, "text [%.*s]\n", static_cast<int>(text.size()), text.data());
    Expect(IsValidUtf8(text), "message text is not UTF-8", text);
    ++count;
    lastNumber = 0;
}

namespace {

std::filesystem::path MakeScratchFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) Broken("no folder for temporary files", error.message());
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path folder = base / ("paramorph-fuzz-" + std::to_string(device()));
        // An existing folder gives false with no error set, so the loop draws another number; a
        // real error stops at once.
        if (std::filesystem::create_directory(folder, error)) return folder;
        if (error) Broken("cannot create the scratch folder", folder.string());
    }
    Broken("cannot create the scratch folder", base.string());
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = MakeScratchFolder();
    // Registered after the folder's construction, so it runs before the folder is destroyed.
    static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
    (void)removedAtExit;
    return folder;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write failure shows in the stream state tested next,
    // as does a failed open.
    out.close();
    if (!out) Broken("cannot write the scratch file", path.string());
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto follow = static_cast<unsigned char>(text[i + k]);
            if ((follow & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (follow & 0x3F);
        }
        // Indexed by sequence length: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach, so it is refused.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void Broken(const char* what, std::string_view detail) {
    std::fprintf(stderr, "\n*** broken promise: %s", what);
    if (!detail.empty()) {
        std::fprintf(stderr, " [%.*s]", static_cast<int>(detail.size() > 200 ? 200 : detail.size()),
                     detail.data());
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

std::string_view InputParts::Next() {
    // Too short to hold a length: a lone byte is itself the part, and later calls return empty
    // parts.
    if (rest_.size() < 2) {
        const std::string_view part = rest_;
        rest_ = {};
        return part;
    }
    // The unsigned casts keep bytes from 0x80 up from turning negative; 34 12 gives 0x1234. A
    // length of 5 with 3 bytes left yields those 3.
    const std::size_t length =
        static_cast<unsigned char>(rest_[0]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(rest_[1])) << 8);
    rest_.remove_prefix(2);
    const std::size_t take = length < rest_.size() ? length : rest_.size();
    const std::string_view part = rest_.substr(0, take);
    rest_.remove_prefix(take);
    return part;
}

}  // namespace paramorph::fuzz

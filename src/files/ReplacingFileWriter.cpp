#include "files/ReplacingFileWriter.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace paramorph {
namespace {

std::string ErrnoText(int code, std::string_view fallback) {
    if (code == 0) return std::string{fallback};
    return std::error_code(code, std::generic_category()).message();
}

std::string RandomSuffix() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^
                              static_cast<std::uint64_t>(device()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t value = generator();
    for (int i = 0; i < 12; ++i, value >>= 4) suffix += kHex[value & 0xF];
    return suffix;
}

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)) {}

ReplacingFileWriter::~ReplacingFileWriter() { Discard(); }

void ReplacingFileWriter::Discard() {
    if (!temporaryPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporaryPath_, ignored);
        temporaryPath_.clear();
    }
    written_ = false;
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
    Discard();
    error_.clear();

    std::error_code error;
    const auto existing = std::filesystem::status(finalPath_, error);
    std::filesystem::perms keepPermissions = std::filesystem::perms::unknown;
    if (std::filesystem::exists(existing)) {
        if (std::filesystem::is_directory(existing)) {
            error_ = std::make_error_code(std::errc::is_a_directory).message();
            return false;
        }
        // A file marked read-only stays as it is, as it would if it were opened for writing.
        if ((existing.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none) {
            error_ = std::make_error_code(std::errc::permission_denied).message();
            return false;
        }
        keepPermissions = existing.permissions();
    }

    std::filesystem::path temporary;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path candidate = finalPath_;
        candidate += ".tmp-" + RandomSuffix();
        if (!std::filesystem::exists(candidate, error)) {
            temporary = std::move(candidate);
            break;
        }
    }
    if (temporary.empty()) {
        error_ = "no free name for a temporary file";
        return false;
    }

    errno = 0;
    std::ofstream stream(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream.is_open()) {
        error_ = ErrnoText(errno, "cannot create the file");
        return false;
    }
    temporaryPath_ = temporary;
    errno = 0;
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.flush();
    const int writeError = errno;
    const bool wrote = stream.good();
    stream.close();
    if (!wrote || stream.fail()) {
        error_ = ErrnoText(writeError != 0 ? writeError : errno, "write error");
        Discard();
        return false;
    }
    if (keepPermissions != std::filesystem::perms::unknown) {
        std::filesystem::permissions(temporaryPath_, keepPermissions, error);  // best effort
    }
    written_ = true;
    return true;
}

bool ReplacingFileWriter::Commit() {
    error_.clear();
    if (!written_) {
        error_ = "nothing written";
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, finalPath_, error);
    if (error) {
        error_ = error.message();
        Discard();
        return false;
    }
    temporaryPath_.clear();
    written_ = false;
    return true;
}

}  // namespace paramorph

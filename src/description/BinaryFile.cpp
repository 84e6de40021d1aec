#include "description/BinaryFile.h"

#include <fstream>
#include <system_error>

namespace paramorph {

namespace {

// Opens a regular file for binary reading; `size` is the size it reports now (0 when it reports
// none). False for a folder, a missing file, or one that cannot be opened.
bool OpenRegularFile(const std::filesystem::path& path, std::ifstream& stream,
                     std::uintmax_t& size) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    stream.open(path, std::ios::binary);
    if (!stream) return false;
    size = std::filesystem::file_size(path, error);
    if (error) size = 0;
    return true;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::ifstream stream;
    std::uintmax_t expected = 0;
    if (!OpenRegularFile(path, stream, expected)) return false;
    // One read straight into the string for the size the file has now; whatever the file gained
    // since is read on in chunks.
    if (expected > 0) {
        bytes.resize(static_cast<std::size_t>(expected));
        stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
    }
    char buffer[4096];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool BinaryFile::Load(const std::filesystem::path& path) {
    Close();
    std::ifstream stream;
    std::uintmax_t expected = 0;
    if (!OpenRegularFile(path, stream, expected)) return false;
    // The common case: one read of the size the file has now into memory that is not cleared
    // first (the bytes are written once, by the read).
    if (expected > 0) {
        std::shared_ptr<char[]> bytes(new char[static_cast<std::size_t>(expected)]);
        stream.read(bytes.get(), static_cast<std::streamsize>(expected));
        if (stream.bad()) return false;
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (got == expected && stream.peek() == std::char_traits<char>::eof() && !stream.bad()) {
            view_ = std::string_view(bytes.get(), got);
            owner_ = std::move(bytes);
            return true;
        }
    }
    // The file changed size while it was read (or reports none): read it again as a whole.
    stream.close();
    auto text = std::make_shared<std::string>();
    if (!ReadWholeFile(path, *text)) return false;
    view_ = *text;
    owner_ = std::move(text);
    return true;
}

BinaryFile BinaryFile::FromBytes(std::string bytes) {
    BinaryFile file;
    auto text = std::make_shared<const std::string>(std::move(bytes));
    file.view_ = *text;
    file.owner_ = std::move(text);
    return file;
}

std::string_view BinaryFile::Bytes(std::int64_t position, std::int64_t size) const {
    if (!Contains(position, size)) return {};
    return view_.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(size));
}

}  // namespace paramorph

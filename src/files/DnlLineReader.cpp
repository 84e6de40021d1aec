#include "files/DnlLineReader.h"

#include <cerrno>

namespace paramorph {
namespace {
constexpr std::size_t kChunkSize = 64 * 1024;
}

bool DnlLineReader::Open(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    const auto status = std::filesystem::status(path, error);
    if (error) return false;
    if (status.type() == std::filesystem::file_type::not_found) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    errno = 0;
    stream_.open(path, std::ios::in | std::ios::binary);
    if (!stream_.is_open()) {
        const int code = errno;
        error = std::error_code(code != 0 ? code : static_cast<int>(std::errc::io_error),
                                std::generic_category());
        return false;
    }
    buffer_.resize(kChunkSize);
    position_ = filled_ = 0;
    lineNumber_ = 0;
    endOfFile_ = false;
    lineWasCut_ = false;
    return true;
}

bool DnlLineReader::Fill() {
    if (endOfFile_ || !stream_.is_open()) return false;
    stream_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    filled_ = static_cast<std::size_t>(stream_.gcount());
    position_ = 0;
    if (filled_ == 0) {
        endOfFile_ = true;
        return false;
    }
    return true;
}

bool DnlLineReader::Next(std::string& line) {
    line.clear();
    lineWasCut_ = false;
    bool any = false;  // something (a byte or a line end) belongs to this line
    for (;;) {
        if (position_ >= filled_ && !Fill()) {
            if (!any) return false;
            ++lineNumber_;
            return true;
        }
        any = true;
        const char* const begin = buffer_.data() + position_;
        const char* const end = buffer_.data() + filled_;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n') ++p;
        const auto length = static_cast<std::size_t>(p - begin);
        const std::size_t room = kMaxKeptLength - line.size();
        if (length > room) {
            line.append(begin, room);
            lineWasCut_ = true;
        } else {
            line.append(begin, length);
        }
        position_ += length;
        if (p == end) continue;  // the line goes on in the next chunk
        ++position_;
        if (*p == '\r') {
            // CR LF is one line end; a CR at the end of a chunk may have its LF in the next one.
            if (position_ >= filled_) Fill();
            if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
        }
        ++lineNumber_;
        return true;
    }
}

}  // namespace paramorph

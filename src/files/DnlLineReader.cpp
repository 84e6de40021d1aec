#include "files/DnlLineReader.h"

#include <algorithm>
#include <cerrno>

#include "model/TextHelpers.h"

namespace paramorph {
namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

void DnlLineReader::Reset() {
    // Bytes in memory need no chunk larger than themselves: a short text is not copied into
    // (and the buffer not cleared for) a whole chunk. The chunks cut the bytes as before.
    buffer_.resize(inMemory_ ? std::max<std::size_t>(1, std::min(chunkSize_, memory_.size()))
                             : chunkSize_);
    position_ = filled_ = 0;
    lineNumber_ = 0;
    endOfFile_ = false;
    lineWasCut_ = false;
}

void DnlLineReader::OpenBytes(std::string_view bytes) {
    if (stream_.is_open()) stream_.close();
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    memory_ = bytes;
    inMemory_ = true;
    Reset();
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
    if (stream_.is_open()) stream_.close();
    inMemory_ = false;
    memory_ = {};
    stream_.open(path, std::ios::in | std::ios::binary);
    if (!stream_.is_open()) {
        const int code = errno;
        error = std::error_code(code != 0 ? code : static_cast<int>(std::errc::io_error),
                                std::generic_category());
        return false;
    }
    // A byte order mark at the start is skipped; anything else is read from the first byte.
    char start[3] = {};
    stream_.read(start, sizeof start);
    if (std::string_view(start, static_cast<std::size_t>(stream_.gcount())) != kUtf8Bom) {
        stream_.clear();
        stream_.seekg(0);
    }
    Reset();
    return true;
}

bool DnlLineReader::Fill() {
    if (endOfFile_) return false;
    if (inMemory_) {
        filled_ = std::min(buffer_.size(), memory_.size());
        memory_.copy(buffer_.data(), filled_);
        memory_.remove_prefix(filled_);
    } else {
        if (!stream_.is_open()) return false;
        stream_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        filled_ = static_cast<std::size_t>(stream_.gcount());
    }
    position_ = 0;
    if (filled_ == 0) {
        endOfFile_ = true;
        return false;
    }
    return true;
}

bool DnlLineReader::NextView(std::string_view& line) {
    if (position_ < filled_) {
        const char* const begin = buffer_.data() + position_;
        const char* const end = buffer_.data() + filled_;
        const char* const p = FindLineEnd(begin, end);
        const auto length = static_cast<std::size_t>(p - begin);
        // Whole in the chunk, with its line end, and not so long that it would be cut; a CR as
        // the chunk's last byte may have its LF in the next chunk.
        if (p != end && p + 1 != end && length <= kMaxKeptLength) {
            position_ += length + 1;
            if (*p == '\r' && p[1] == '\n') ++position_;
            lineWasCut_ = false;
            ++lineNumber_;
            line = std::string_view(begin, length);
            return true;
        }
    }
    if (!Next(assembled_)) return false;
    line = assembled_;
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
        const char* const p = FindLineEnd(begin, end);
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

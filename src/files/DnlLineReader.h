#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace paramorph {

// Reads a single-byte text file line by line, without decoding. A line ends at CR LF, at LF or
// at a lone CR; the end of the file ends the last line (a final line end gives no extra empty
// line). Lines are returned without their line end.
//
// Built for files from outside: the file is read in fixed-size chunks, so a file without any
// line end or with binary content costs only linear time, and at most kMaxKeptLength bytes of
// each line are kept (the rest of a longer line is read and dropped; LineWasCut tells).
// A UTF-8 byte order mark at the very start is skipped: it belongs to no line.
class DnlLineReader {
public:
    // DNL lines are 28 characters, header lines a few dozen; anything longer is not a DNL line
    // and is cut rather than held in memory.
    static constexpr std::size_t kMaxKeptLength = 4096;

    DnlLineReader() = default;
    DnlLineReader(const DnlLineReader&) = delete;
    DnlLineReader& operator=(const DnlLineReader&) = delete;

    // Opens a regular file. Devices, pipes and folders are refused, since they could deliver
    // endless data. On failure `error` tells why.
    bool Open(const std::filesystem::path& path, std::error_code& error);

    // Reads lines from bytes in memory instead (tests, fuzzing). The bytes must stay alive
    // while the reader is used.
    void OpenBytes(std::string_view bytes);

    // The size of the chunks the reader takes at a time (default 64 KiB, at least 1). A small
    // size makes short inputs cross chunk boundaries; set it before opening.
    void SetChunkSize(std::size_t size) { chunkSize_ = size == 0 ? 1 : size; }
    static constexpr std::size_t kDefaultChunkSize = 64 * 1024;

    // The next line into `line`; false at the end of the file (or after a read error).
    bool Next(std::string& line);
    // The same as a view, valid until the next call: a line that lies whole in the chunk read
    // is not copied.
    bool NextView(std::string_view& line);

    // The line last returned was longer than kMaxKeptLength and was cut.
    bool LineWasCut() const { return lineWasCut_; }

    // Number of lines returned so far (the 1-based number of the last line).
    std::size_t LineNumber() const { return lineNumber_; }

private:
    bool Fill();
    void Reset();

    std::ifstream stream_;
    std::string_view memory_;  // OpenBytes: what is not yet taken into the buffer
    bool inMemory_ = false;
    std::size_t chunkSize_ = kDefaultChunkSize;
    std::vector<char> buffer_;
    std::string assembled_;  // NextView: a line that crosses chunks
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::size_t lineNumber_ = 0;
    bool endOfFile_ = false;
    bool lineWasCut_ = false;
};

}  // namespace paramorph

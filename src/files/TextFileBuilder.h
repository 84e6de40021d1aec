#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace paramorph {

// Builds the bytes of a single-byte (Windows-1252) text file in memory: items are given as
// UTF-8 and encoded on the way in, lines end with CR LF, and columns are counted in
// characters, which are bytes here. The target file and the log are built with it and then
// written in one go.
class TextFileBuilder {
public:
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

    // Appends an item to the current line. Characters the code page lacks become "?"; a CR or
    // LF inside an item becomes a blank, so that no item can start a line of its own.
    void Append(std::string_view utf8);

    // Appends ASCII text that holds no line-end characters, as it is (the fixed parts of lines).
    void AppendAscii(std::string_view ascii) { bytes_.append(ascii); }
    void AppendAscii(char ascii) { bytes_.push_back(ascii); }

    // Tab to column n (from 1), as a line printer with tab stops: pad with blanks up to n - 1
    // characters; with exactly n - 1 do nothing; with more, end the line and start the next
    // one with n - 1 blanks.
    void TabTo(std::size_t column);

    // Ends the current line with CR LF. With a sink, whole lines are handed to it once they fill
    // `flushBytes`, so that a large file never has to be held in memory.
    void EndLine() {
        bytes_.append("\r\n");
        lineStart_ = bytes_.size();
        if (sink_ != nullptr && bytes_.size() >= flushBytes_) Flush();
    }

    // Hands the bytes to `sink` in pieces of about `flushBytes` instead of keeping them. The
    // sink returns false when it cannot take them: later bytes are dropped and Flush() says so.
    using Sink = bool (*)(void* context, std::string_view bytes);
    void SetSink(Sink sink, void* context, std::size_t flushBytes) {
        sink_ = sink;
        sinkContext_ = context;
        flushBytes_ = flushBytes;
        bytes_.reserve(flushBytes + flushBytes / 4);
    }
    // Hands what is there to the sink (at the end of the file: the current line, if any, counts
    // as ended); false once the sink has refused bytes. Without a sink nothing happens.
    bool Flush();

    // Append and EndLine.
    void AppendLine(std::string_view utf8) {
        Append(utf8);
        EndLine();
    }

    // Characters on the current line so far.
    std::size_t LineLength() const { return bytes_.size() - lineStart_; }

    const std::string& Bytes() const { return bytes_; }
    // Hands the bytes over and starts afresh.
    std::string TakeBytes() {
        lineStart_ = 0;
        return std::exchange(bytes_, std::string{});
    }

private:
    std::string bytes_;
    std::string scratch_;
    std::size_t lineStart_ = 0;
    Sink sink_ = nullptr;
    void* sinkContext_ = nullptr;
    std::size_t flushBytes_ = 0;
    bool sinkFailed_ = false;
};

// Number of Windows-1252 characters that a UTF-8 text gives when written (each character the
// code page lacks and each malformed byte counts as one "?").
std::size_t CodePageLength(std::string_view utf8);

}  // namespace paramorph

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace paramorph {

// Builds the bytes of a single-byte (Windows-1252) text file in memory: items are given as
// UTF-8 and encoded on the way in, lines end with CR LF, and columns are counted in
// characters, which are bytes here. The target file and the log are built with it and then
// written in one go.
//
// Every byte of a save passes through here, so the buffer is written through directly: it is
// kept longer than what it holds (up to `end_`), with at least kSlack bytes to spare after
// that, so that an item is copied first and checked afterwards a word at a time, and blanks
// are laid down eight at a time, without asking for room byte by byte.
class TextFileBuilder {
public:
    TextFileBuilder() { Resize(kStartBytes); }
    // It points into its own buffer.
    TextFileBuilder(const TextFileBuilder&) = delete;
    TextFileBuilder& operator=(const TextFileBuilder&) = delete;

    void Reserve(std::size_t bytes) {
        if (capacity_ < bytes + kSlack) Resize(bytes + kSlack);
    }

    // Appends an item to the current line. Characters the code page lacks become "?"; a CR or
    // LF inside an item becomes a blank, so that no item can start a line of its own.
    void Append(std::string_view utf8) {
        // Encoding never makes an item longer: a UTF-8 sequence gives one byte or one "?".
        char* const out = Room(utf8.size());
        Copy(out, utf8);
        std::memcpy(out + utf8.size(), kBlanks, 8);
        if (IsPrintable(out, utf8.size())) {
            end_ += utf8.size();
        } else {
            AppendEncoded(utf8);
        }
    }

    // Appends an item (encoded as Append does) right-aligned in a field of `width` characters,
    // padded with blanks on the left. An item wider than the field is not written: the field
    // stays blank, and the result is false.
    bool AppendRightAligned(std::string_view utf8, std::size_t width);

    // Appends ASCII text that holds no line-end characters, as it is (the fixed parts of lines).
    void AppendAscii(std::string_view ascii) {
        Copy(Room(ascii.size()), ascii);
        end_ += ascii.size();
    }
    void AppendAscii(char ascii) {
        *Room(1) = ascii;
        ++end_;
    }

    // Tab to column n (from 1), as a line printer with tab stops: pad with blanks up to n - 1
    // characters; with exactly n - 1 do nothing; with more, end the line and start the next
    // one with n - 1 blanks.
    void TabTo(std::size_t column) {
        const std::size_t target = column > 0 ? column - 1 : 0;
        const std::size_t length = LineLength();
        if (length == target) return;
        if (length > target) EndLine();
        AppendBlanks(target - LineLength());
    }

    // Ends the current line with CR LF. With a sink, whole lines are handed to it once they fill
    // `flushBytes`, so that a large file never has to be held in memory.
    void EndLine() {
        std::memcpy(Room(2), "\r\n", 2);
        end_ += 2;
        lineStart_ = end_;
        if (sink_ != nullptr && end_ >= flushAt_) Flush();
    }

    // Hands the bytes to `sink` in pieces of about `flushBytes` instead of keeping them. The
    // sink returns false when it cannot take them: later bytes are dropped and Flush() says so.
    using Sink = bool (*)(void* context, std::string_view bytes);
    void SetSink(Sink sink, void* context, std::size_t flushBytes) {
        sink_ = sink;
        sinkContext_ = context;
        flushBytes_ = flushBytes;
        Reserve(flushBytes + flushBytes / 4);
        SetFlushPoint();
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
    std::size_t LineLength() const { return static_cast<std::size_t>(end_ - lineStart_); }

    std::string_view Bytes() const { return {buffer_.get(), Size()}; }
    // A copy of the bytes; the builder starts afresh.
    std::string TakeBytes();

private:
    // Bytes the buffer always has to spare after the room asked for: a word read or a block of
    // blanks written past the end stays inside the buffer.
    static constexpr std::size_t kSlack = 32;
    static constexpr char kBlanks[] = "                                ";
    static constexpr std::size_t kBlankBlock = sizeof kBlanks - 1;
    static constexpr std::size_t kStartBytes = 256;

    // Where `bytes` more bytes go; the buffer has kSlack more after them.
    char* Room(std::size_t bytes) {
        if (static_cast<std::size_t>(limit_ - end_) < bytes) Grow(bytes);
        return end_;
    }
    void Grow(std::size_t bytes);
    // Makes the buffer `bytes` long, keeping what it holds.
    void Resize(std::size_t bytes);
    // Where EndLine hands the bytes to the sink.
    void SetFlushPoint();
    std::size_t Size() const { return static_cast<std::size_t>(end_ - buffer_.get()); }

    // The `size` bytes at `p`, followed by eight blanks, are printable ASCII: they go into the
    // file as they are. Control characters (CR and LF among them) and bytes from 0x80 on are
    // left to AppendEncoded.
    static bool IsPrintable(const char* p, std::size_t size) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        for (std::size_t at = 0; at < size; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + at, sizeof word);
            // A byte below 0x20 borrows, so that it (or one of its neighbours) gets its high bit.
            if ((((word - kOnes * ' ') | word) & kHighs) != 0) return false;
        }
        return true;
    }

    // Copies `text` to `out`. Most items are short: those are copied in two overlapping moves
    // of a few bytes each, without a call.
    static void Copy(char* out, std::string_view text) {
        const char* const in = text.data();
        const std::size_t size = text.size();
        if (size >= 8 && size <= 16) {
            CopyEnds<std::uint64_t>(out, in, size);
        } else if (size >= 4 && size < 8) {
            CopyEnds<std::uint32_t>(out, in, size);
        } else if (size > 16) {
            std::memcpy(out, in, size);
        } else if (size > 0) {
            out[0] = in[0];
            out[size / 2] = in[size / 2];
            out[size - 1] = in[size - 1];
        }
    }
    // The first and the last sizeof(Word) bytes of `size` (from one to two words).
    template <class Word>
    static void CopyEnds(char* out, const char* in, std::size_t size) {
        Word first;
        Word last;
        std::memcpy(&first, in, sizeof first);
        std::memcpy(&last, in + size - sizeof last, sizeof last);
        std::memcpy(out, &first, sizeof first);
        std::memcpy(out + size - sizeof last, &last, sizeof last);
    }

    // Appends an item that holds bytes other than plain ASCII, encoding it.
    void AppendEncoded(std::string_view utf8);

    // Appends `count` blanks.
    void AppendBlanks(std::size_t count) {
        char* const out = Room(count + kBlankBlock);
        for (std::size_t at = 0; at < count; at += kBlankBlock)
            std::memcpy(out + at, kBlanks, kBlankBlock);
        end_ += count;
    }

    // The file's bytes up to end_; after them bytes written ahead of time or not at all.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    char* end_ = nullptr;
    char* limit_ = nullptr;      // end_ may move up to here; kSlack bytes follow
    char* lineStart_ = nullptr;  // where the current line starts
    char* flushAt_ = nullptr;    // with a sink, EndLine hands the bytes to it from here on
    std::string scratch_;
    Sink sink_ = nullptr;
    void* sinkContext_ = nullptr;
    std::size_t flushBytes_ = 0;
    bool sinkFailed_ = false;
};

// Number of Windows-1252 characters that a UTF-8 text gives when written (each character the
// code page lacks and each malformed byte counts as one "?").
std::size_t CodePageLength(std::string_view utf8);

}  // namespace paramorph

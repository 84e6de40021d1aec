// Fuzz target: the DNL line reader against a plain reference. The first input byte picks the
// reader's chunk size (1 to 64 bytes) and whether lines are taken as copies, as views or both in
// turn, so that the rest of the input, read from memory, crosses many chunk boundaries: line ends
// split across chunks, CR at the end of a chunk with its LF in the next, lines longer than
// kMaxKeptLength over many chunks. Every line, its cut flag and its number must match the lines
// a byte-by-byte split gives (line ends CR LF, LF, lone CR; a UTF-8 byte order mark at the start
// skipped; lines longer than kMaxKeptLength cut); SplitLines and LineCursor must split as it does,
// and a default-file line must read the same through its direct path as field by field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "description/DefaultFile.h"
#include "files/DnlLineReader.h"
#include "model/TextHelpers.h"

namespace {

using namespace paramorph;

// Lines split one byte at a time, the reference for the searches that take many bytes at once.
std::vector<std::string_view> ByteByByteLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A default-file line read field by field (the path every line that is not "dddd ddd" takes).
void CheckDefaultLine(std::string_view text) {
    DefaultLine direct;
    const DefaultLineStatus status = ParseDefaultLine(text, direct);
    if (status != DefaultLineStatus::Ok) return;
    const auto field = [&](std::size_t first, std::size_t last) {
        return text.size() < first ? std::string_view() : text.substr(first - 1, last - first + 1);
    };
    int number = -1;
    int index = -1;
    fuzz::Expect(ParseIntegerText(field(1, 4), number) && number == direct.number,
                 "default line: number differs", text);
    fuzz::Expect(ParseIntegerText(field(6, 8), index) && index == direct.index,
                 "default line: index differs", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const int mode = data[0] / 64;  // 0 copies, 1 views, 2 and 3 both in turn
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view withoutMark = file;
    if (withoutMark.starts_with("\xEF\xBB\xBF")) withoutMark.remove_prefix(3);
    const std::vector<std::string_view> expected = ByteByByteLines(withoutMark);
    fuzz::Expect(SplitLines(withoutMark) == expected, "SplitLines differs from a plain split");
    LineCursor cursor(withoutMark);
    std::size_t walked = 0;
    for (std::string_view text; cursor.Next(text); ++walked) {
        fuzz::Expect(walked < expected.size() && text == expected[walked],
                     "LineCursor differs from a plain split");
        CheckDefaultLine(text);
    }
    fuzz::Expect(walked == expected.size(), "LineCursor gives fewer lines than there are");

    DnlLineReader reader;
    reader.SetChunkSize(chunk);
    reader.OpenBytes(file);
    std::string copied;
    std::string_view line;
    std::size_t count = 0;
    for (;;) {
        const bool view =
            mode == 1 || (mode >= 2 && (count + static_cast<std::size_t>(mode)) % 2 == 1);
        if (view ? !reader.NextView(line) : !reader.Next(copied)) break;
        if (!view) line = copied;
        fuzz::Expect(count < expected.size(), "the line reader gives more lines than there are");
        const std::string_view want = expected[count];
        const bool cut = want.size() > DnlLineReader::kMaxKeptLength;
        ++count;
        fuzz::Expect(reader.LineNumber() == count, "wrong line number");
        fuzz::Expect(reader.LineWasCut() == cut, "wrong cut flag", want.substr(0, 64));
        fuzz::Expect(line == want.substr(0, DnlLineReader::kMaxKeptLength), "line differs",
                     want.substr(0, 64));
    }
    fuzz::Expect(count == expected.size(), "the line reader gives fewer lines than there are");
    return 0;
}

// Fuzz target: the DNL line reader against a plain reference. The first input byte picks the
// reader's chunk size (1 to 64 bytes), so that the rest of the input, read from memory, crosses
// many chunk boundaries: line ends split across chunks, CR at the end of a chunk with its LF in
// the next, lines longer than kMaxKeptLength over many chunks. Every line, its cut flag and its
// number must match the lines the reference split gives (line ends CR LF, LF, lone CR; a UTF-8
// byte order mark at the start skipped; lines longer than kMaxKeptLength cut).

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view withoutMark = file;
    if (withoutMark.starts_with("\xEF\xBB\xBF")) withoutMark.remove_prefix(3);
    const std::vector<std::string_view> expected = SplitLines(withoutMark);

    DnlLineReader reader;
    reader.SetChunkSize(chunk);
    reader.OpenBytes(file);
    std::string line;
    std::size_t count = 0;
    while (reader.Next(line)) {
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

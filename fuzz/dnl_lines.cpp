// Fuzz target: the DNL line reader against a plain reference. The reader takes a file in chunks of
// 64 KiB; the input is placed so that it straddles the first chunk boundary (its first byte picks
// the exact offset), behind padding lines. Every line, its cut flag and its number must match the
// lines the reference split gives (line ends CR LF, LF, lone CR; lines longer than
// kMaxKeptLength cut).

#include <algorithm>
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

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = fuzz::ScratchFolder() / "lines.dnl";
    if (size == 0) return 0;
    // Padding lines of up to 1000 bytes (few lines keep the run fast), ending 0 to 127 bytes
    // before or after the chunk boundary.
    const std::size_t padding = kChunk - 64 + (data[0] % 128);
    std::string file;
    file.reserve(padding + size);
    while (file.size() < padding) {
        const std::size_t line = std::min<std::size_t>(1000, padding - file.size());
        file.append(line - 1, 'x');
        file += '\n';
    }
    file.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::WriteBytes(path, file);

    const std::vector<std::string_view> expected = SplitLines(file);
    DnlLineReader reader;
    std::error_code error;
    fuzz::Expect(reader.Open(path, error), "the line reader cannot open the scratch file");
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

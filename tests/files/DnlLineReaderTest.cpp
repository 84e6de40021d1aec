/*
 * Checks how a file or a block of bytes is split into lines at CR LF, LF or a lone CR. One table
 * of cases runs from a file, from memory in tiny chunks, and with views and copies in turn, since
 * neither the chunk size nor the way of reading may change the result. Further tests put a CR on
 * the 64 KiB boundary, exceed the kept length and open paths that are no regular files. The line
 * number and the cut flag belong to the line read last.
 */
#include <gtest/gtest.h>

#include "FilesTestSupport.h"
#include "files/DnlLineReader.h"

namespace paramorph {
namespace {

using testing::TempFolder;

// A failed Open is reported with the system's error text but does not end the test, because
// EXPECT_TRUE lets the function go on and return its lines.
std::vector<std::string> ReadAll(const std::filesystem::path& path) {
    DnlLineReader reader;
    std::error_code error;
    EXPECT_TRUE(reader.Open(path, error)) << error.message();
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

struct LineCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of a dump of the object's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitsAsExpected) {
    TempFolder folder;
    const auto path = folder.Write("f.dnl", GetParam().bytes);
    EXPECT_EQ(ReadAll(path), GetParam().lines);
}

// The same from memory, with chunks so small that every line end and the byte order mark fall
// across chunk boundaries.
TEST_P(LineEnds, SplitsAsExpectedFromMemoryInSmallChunks) {
    // With a chunk of 1 the CR and the LF of a pair never arrive together, nor do two bytes of the
    // byte order mark; sizes up to 5 move the boundaries through the rest.
    for (std::size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        DnlLineReader reader;
        reader.SetChunkSize(chunk);
        reader.OpenBytes(GetParam().bytes);
        std::vector<std::string> lines;
        std::string line;
        while (reader.Next(line)) {
            lines.push_back(line);
            EXPECT_EQ(reader.LineNumber(), lines.size());
        }
        EXPECT_EQ(lines, GetParam().lines);
    }
}

// Views (lines whole in the chunk are not copied) give the same lines, numbers and cut flags as
// copies, also when the two are mixed and in chunks of every size around the line ends.
TEST_P(LineEnds, ViewsGiveTheSameLinesAsCopies) {
    for (const std::size_t chunk : {1, 2, 3, 4, 5, 7, 64, 65536}) {
        SCOPED_TRACE(chunk);
        DnlLineReader reader;
        reader.SetChunkSize(chunk);
        reader.OpenBytes(GetParam().bytes);
        std::vector<std::string> lines;
        // Starts with a view and changes the way of reading after each line. The loop has no
        // condition of its own: it ends when either call reports that no line is left.
        for (bool view = true;; view = !view) {
            std::string_view viewed;
            std::string copied;
            if (!(view ? reader.NextView(viewed) : reader.Next(copied))) break;
            // The view is copied before the next read, as it may point into the chunk that the
            // reader then refills.
            lines.emplace_back(view ? std::string(viewed) : copied);
            EXPECT_EQ(reader.LineNumber(), lines.size());
            EXPECT_FALSE(reader.LineWasCut());
        }
        EXPECT_EQ(lines, GetParam().lines);
    }
}

// A CR pairs only with an LF right after it, so "\n\r" ends two lines. Text after the last line
// end is a line, but a final line end starts no further empty one. The NUL case passes its length
// of 6, because a plain literal would stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"OnlyCrLf", "\r\n", {""}},
                      LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"Lf", "a\nb\n", {"a", "b"}},
                      LineCase{"LoneCr", "a\rb\r", {"a", "b"}},
                      LineCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      LineCase{"NoFinalLineEnd", "abc", {"abc"}},
                      LineCase{"EmptyLinesKept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
                      LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                      LineCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF;a\r\nb", {";a", "b"}},
                      LineCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", {}},
                      LineCase{
                          "ByteOrderMarkLaterIsData", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
                      LineCase{"HalfAByteOrderMarkIsData", "\xEF\xBBx", {"\xEF\xBBx"}},
                      LineCase{"NulBytesAreData",
                               std::string("a\0b\r\n\0", 6),
                               {std::string("a\0b", 3), std::string("\0", 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DnlLineReader, CrLfAcrossTheChunkBoundaryIsOneLineEnd) {
    // The reader fills 64 KiB at a time; put CR as the last byte of the first chunk.
    TempFolder folder;
    const std::size_t chunk = 64 * 1024;
    // 65535 letters put the CR at offset 65535, the first chunk's last byte, and the LF at the
    // start of the second. Taken as two line ends, they would give an empty line in between and a
    // count of 3.
    std::string bytes(chunk - 1, 'x');
    bytes += "\r\nnext\r\n";
    const auto lines = ReadAll(folder.Write("f.dnl", bytes));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), DnlLineReader::kMaxKeptLength);
    EXPECT_EQ(lines[1], "next");
}

TEST(DnlLineReader, LoneCrAtTheChunkBoundaryThenText) {
    TempFolder folder;
    const std::size_t chunk = 64 * 1024;
    std::string bytes;
    while (bytes.size() + 10 < chunk) bytes += "0001|000|\n";
    // The loop stops at 65530 bytes, four "y" bring it to 65534, then "z" and the CR fill the
    // chunk. The reader must look into the next chunk for an LF and still keep the "a" it finds
    // there.
    bytes.resize(chunk - 2, 'y');
    bytes += "z\rafter";
    const auto lines = ReadAll(folder.Write("f.dnl", bytes));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "after");
    EXPECT_EQ(lines[lines.size() - 2].back(), 'z');
}

TEST(DnlLineReader, HugeLineIsCutButTheNextLineIsRead) {
    TempFolder folder;
    // A million bytes span more than 15 chunks, so the surplus must be dropped over several
    // refills, and the line still counts as one.
    std::string bytes(1'000'000, 'q');
    bytes += "\r\n0112|000|00|               5\r\n";
    const auto path = folder.Write("f.dnl", bytes);
    DnlLineReader reader;
    std::error_code error;
    ASSERT_TRUE(reader.Open(path, error));
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_TRUE(reader.LineWasCut());
    EXPECT_EQ(line, std::string(DnlLineReader::kMaxKeptLength, 'q'));
    ASSERT_TRUE(reader.Next(line));
    EXPECT_FALSE(reader.LineWasCut());
    EXPECT_EQ(line, "0112|000|00|               5");
    EXPECT_EQ(reader.LineNumber(), 2u);
    EXPECT_FALSE(reader.Next(line));
}

TEST(DnlLineReader, HugeLineIsCutAlsoAsView) {
    // One byte more than the kept length is the shortest line that is cut.
    std::string bytes = "a\r\n" + std::string(DnlLineReader::kMaxKeptLength + 1, 'q') + "\r\nb\r\n";
    DnlLineReader reader;
    reader.OpenBytes(bytes);
    std::string_view line;
    ASSERT_TRUE(reader.NextView(line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(reader.NextView(line));
    EXPECT_TRUE(reader.LineWasCut());
    EXPECT_EQ(line, std::string(DnlLineReader::kMaxKeptLength, 'q'));
    ASSERT_TRUE(reader.NextView(line));
    EXPECT_FALSE(reader.LineWasCut());
    EXPECT_EQ(line, "b");
    EXPECT_EQ(reader.LineNumber(), 3u);
    EXPECT_FALSE(reader.NextView(line));
}

TEST(DnlLineReader, RefusesWhatIsNoRegularFile) {
    TempFolder folder;
    DnlLineReader reader;
    std::error_code error;
    // One reader serves all the attempts, so a refused path must not keep it from trying the next.
    EXPECT_FALSE(reader.Open(folder / "missing.dnl", error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(reader.Open(folder.Path(), error));
    EXPECT_TRUE(error);
    // A device delivers endless bytes: it must be refused, not read.
    if (std::filesystem::exists("/dev/zero")) {
        EXPECT_FALSE(reader.Open("/dev/zero", error));
        EXPECT_TRUE(error);
    }
}

}  // namespace
}  // namespace paramorph

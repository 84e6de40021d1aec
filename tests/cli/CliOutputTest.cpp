// What paramorph-cli writes is always readable: JSON documents that JSON readers accept, with
// their layout kept, and terminal text without control characters, whatever bytes the files
// hold. Also how diff reads values and finds its descriptions: as convert does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "cli/Json.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using cli::Json;
using cli::JsonLayout;
using cli::JsonText;
using cli::TerminalText;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Holds the command line to readable output: the JSON layouts and string escapes, the terminal
// escapes, and what convert, check and diff print for files with odd bytes. The first tests call
// the text functions directly. The CliOutput tests run the program in a temporary directory with
// its own copy of the samples, mostly after patching the value field of one line, and then look at
// exit status, standard output and error output. Tests of check start from a converted file, so
// there a conversion comes first. Line numbers and parameter values in the expectations belong to
// the sample conveyor file.
TEST(CliJson, LayoutsAsTheDocumentsHaveThem) {
    const Json document = {{"files",
                            {{{"source", "a.dnl"},
                              {"target", nullptr},
                              {"counts", {{"0", 1}, {"1", 2}}},
                              {"attention", {{{"key", "1.0"}, {"status", 4}}}},
                              {"empty", Json::array()},
                              {"messages", {"x", "y"}}}}},
                           {"exitStatus", 0}};
    // An object or array of plain values stays on one line, like "counts" and "messages". An array
    // holding objects is broken, one object per line, and an object that itself holds something
    // broken is opened out too. That is why the entry of "attention" is inline while the entry of
    // "files" is not.
    EXPECT_EQ(JsonText(document, JsonLayout::Spaced),
              "{\n"
              "  \"files\": [\n"
              "    {\n"
              "      \"source\": \"a.dnl\",\n"
              "      \"target\": null,\n"
              "      \"counts\": {\"0\": 1, \"1\": 2},\n"
              "      \"attention\": [\n"
              "        {\"key\": \"1.0\", \"status\": 4}\n"
              "      ],\n"
              "      \"empty\": [],\n"
              "      \"messages\": [\"x\", \"y\"]\n"
              "    }\n"
              "  ],\n"
              "  \"exitStatus\": 0\n"
              "}");
    const Json check = {
        {"files",
         {{{"file", "a"}, {"problems", {{{"key", nullptr}, {"line", 3}}, {{"key", "2.0"}}}}},
          {{"file", "b"}, {"problems", Json::array()}}}}};
    // Compact drops the blanks after colons and commas but still gives each object in an array its
    // own line. The indent grows by two per nested array, so files stand at 2 and problems at 4,
    // and closing brackets join up as "]},".
    EXPECT_EQ(JsonText(check, JsonLayout::Compact),
              "{\"files\":[\n"
              "  {\"file\":\"a\",\"problems\":[\n"
              "    {\"key\":null,\"line\":3},\n"
              "    {\"key\":\"2.0\"}\n"
              "  ]},\n"
              "  {\"file\":\"b\",\"problems\":[]}\n"
              "]}");
    // Empty containers never open a line, at the top level or inside an object.
    EXPECT_EQ(JsonText(Json::object(), JsonLayout::Spaced), "{}");
    EXPECT_EQ(JsonText(Json{{"files", Json::array()}}, JsonLayout::Compact), "{\"files\":[]}");
}

TEST(CliJson, EveryTextBecomesAValidString) {
    // The third case gives its length, 10, because a plain literal would end at the embedded NUL.
    // Bytes that are not UTF-8 become one U+FFFD each: the lone lead byte gives one, the
    // three-byte surrogate gives three, and the valid letters around a bad byte stay.
    const struct {
        std::string text;
        // The expected text includes the surrounding quotes.
        std::string json;
    } cases[] = {
        {"F\xC3\xB6rderband", "\"F\xC3\xB6rderband\""},  // UTF-8 stays
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\x1B[31m\x00\x07\t\r\n", 10), "\"\\u001b[31m\\u0000\\u0007\\t\\r\\n\""},
        {"F\xF6rderband", "\"F\xEF\xBF\xBDrderband\""},                // not UTF-8: U+FFFD
        {"\xC3", "\"\xEF\xBF\xBD\""},                                  // cut short
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::JsonString(c.text), c.json);
        // Checks the result with a parser as well, so a wrong expectation in the table cannot pass
        // as valid JSON.
        EXPECT_TRUE(Json::accept(cli::JsonString(c.text)));
    }
}

TEST(CliTerminalText, ControlCharactersAndStrayBytesAreEscaped) {
    // Unlike the JSON strings, a stray byte keeps its value here, as \xNN with upper-case digits.
    // Line feeds are escaped too, so a value cannot start a line of its own. The C1 control is
    // valid UTF-8 in two bytes, C2 9B, and is shown once by its code point, \x9B; malformed
    // sequences are shown byte by byte. Its literal is split because the hex escape would
    // otherwise swallow the digits "31".
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"P300.0 = 1.5 \xC3\xA4\xE2\x86\x92", "P300.0 = 1.5 \xC3\xA4\xE2\x86\x92"},
        {"\x1B[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\x9B31m"},                         // C1 control (CSI) as UTF-8
        {"Gr\xFC\xDF", "Gr\\xFC\\xDF"},       // Windows-1252 bytes that were not decoded
        {"\xF0\x9F\x98", "\\xF0\\x9F\\x98"},  // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong
    };
    for (const auto& c : cases) {
        // Labels the case with the escaped form, so that a failure message does not print raw
        // control characters itself.
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(TerminalText(c.text), c.shown);
    }
}

// `value` right-aligned in the 16 columns of a value field.
std::string Field(const std::string& value) { return std::string(16 - value.size(), ' ') + value; }

// A byte a terminal acts on, in output that goes to one.
bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20, and
        // every UTF-8 letter would look like a control character.
        const auto byte = static_cast<unsigned char>(c);
        // Line feed is let through because it ends the lines of the output; tab and carriage
        // return are not.
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) return true;
    }
    return false;
}

class CliOutput : public ::testing::Test {
protected:
    // Each test gets fresh copies, so it may patch files or rename parts of the installation
    // without touching the samples or other tests.
    void SetUp() override {
        fs::copy_file(Samples() / "dnl" / "conveyor.dnl", dir_ / "conveyor.dnl");
        fs::copy_file(Samples() / "tessaro.reg", dir_ / "tessaro.reg");
        fs::copy(Samples() / "install", dir_ / "install", fs::copy_options::recursive);
    }
    static fs::path Samples() { return fs::path(PARAMORPH_SAMPLES_DIR); }
    // Runs in the temporary directory, so arguments are bare file names and messages can be
    // compared without a path.
    RunResult Run(const std::vector<std::string>& args) { return RunCliIn(dir_.Path(), args); }
    // The conveyor converted; its bytes.
    std::string Converted() {
        const RunResult run =
            Run({"convert", "--registry", "tessaro.reg", "conveyor.dnl", "-o", "k4.dnl"});
        // EXPECT rather than ASSERT: ASSERT returns without a value, which does not compile in a
        // function that returns a string. k4.dnl also stays in the directory afterwards.
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadBytes(dir_ / "k4.dnl");
    }
    // `bytes` with the value field of the line of `head` ("0700|000|00|") replaced.
    static std::string WithField(std::string bytes, const std::string& head,
                                 const std::string& field) {
        // Takes the first line with this head and replaces everything up to its CR LF, whatever
        // the new length. A field wider than 16 characters therefore makes the line longer, which
        // the diff tests use, and line numbers stay the same.
        const std::size_t at = bytes.find(head);
        EXPECT_NE(at, std::string::npos) << head;
        // Without this return a missing head would make replace throw, since the position would
        // lie past the end.
        if (at == std::string::npos) return bytes;
        const std::size_t end = bytes.find("\r\n", at);
        bytes.replace(at + head.size(), end - at - head.size(), field);
        return bytes;
    }
    TempDir dir_;
};

// A file name with a control character reaches the terminal escaped, in every message about
// the file (the value pass's report, the warnings, the line naming the target).
TEST_F(CliOutput, ConvertEscapesControlCharactersInFileNames) {
#ifdef _WIN32
    // Leaves the test here on Windows; nothing below runs.
    GTEST_SKIP() << "Windows file names cannot hold control characters";
#endif
    std::string bytes = ReadBytes(dir_ / "conveyor.dnl");
    bytes = WithField(bytes, "0042|000|00|", Field(""));  // a blank value: one report line
    const std::string name = "line\x1B[31m4.dnl";
    WriteBytes(dir_ / name, bytes);
    const RunResult run = Run({"convert", "--registry", "tessaro.reg", "-o", "k4.dnl", name});
    // A blank value is reported but does not make the conversion fail.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(HasControlBytes(run.err)) << run.err;
    EXPECT_FALSE(HasControlBytes(run.out)) << run.out;
    // The 16 blanks are quoted as an empty value, and the head 0042|000 is named 42.0.
    EXPECT_NE(run.err.find("line\\x1B[31m4.dnl, line 38: the value \"\" of parameter 42.0"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("line\\x1B[31m4.dnl -> k4.dnl"), std::string::npos) << run.out;
}

TEST_F(CliOutput, CheckOfHostileValuesGivesValidJsonAndEscapedText) {
    std::string bytes = Converted();
    // A Windows-1252 "ä" with ESC and BEL in one value, NUL and DEL in another.
    bytes = WithField(bytes, "0700|000|00|", Field("\xE4\x1B[31m\x07"));
    // Five characters: 1, NUL, DEL, 2 and x. The length keeps the NUL, and the split literal keeps
    // the 2 out of the hex escape.
    bytes = WithField(bytes, "0701|000|00|",
                      Field(std::string("1\x00\x7F"
                                        "2x",
                                        5)));
    WriteBytes(dir_ / "hostile.dnl", bytes);

    const RunResult json = Run({"check", "--registry", "tessaro.reg", "--json", "hostile.dnl"});
    // Status 1 means that problems were found; the JSON document must be complete all the same.
    EXPECT_EQ(json.status, 1) << json.err;
    Json parsed;
    ASSERT_NO_THROW(parsed = Json::parse(json.out)) << json.out;
    std::vector<std::string> values;
    // The converted file has other problems of its own, so only the two patched parameters are
    // collected, in output order.
    for (const Json& problem : parsed["files"][0]["problems"]) {
        if (problem["key"] == "700.0" || problem["key"] == "701.0")
            values.push_back(problem["value"].get<std::string>());
    }
    // Decoded from Windows-1252, every character kept.
    EXPECT_EQ(values, (std::vector<std::string>{"\xC3\xA4\x1B[31m\x07", std::string("1\x00\x7F"
                                                                                    "2x",
                                                                                    5)}));
    EXPECT_NE(json.out.find("\"value\":\"\xC3\xA4\\u001b[31m\\u0007\""), std::string::npos)
        << json.out;

    const RunResult text = Run({"check", "--registry", "tessaro.reg", "hostile.dnl"});
    EXPECT_EQ(text.status, 1);
    EXPECT_FALSE(HasControlBytes(text.out)) << text.out;
    EXPECT_NE(text.out.find(PortableSeparators("P700.0 = \xC3\xA4\\x1B[31m\\x07: ")),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(PortableSeparators("P701.0 = 1\\x00\\x7F2x: ")), std::string::npos)
        << text.out;
}

TEST_F(CliOutput, CheckWritesNoEqualsSignBeforeAnEmptyValue) {
    WriteBytes(dir_ / "k4.dnl", Converted());
    const RunResult run = Run({"check", "--registry", "tessaro.reg", "k4.dnl"});
    EXPECT_EQ(run.status, 1);
    // This parameter has no value after the conversion, so the colon follows its key directly.
    EXPECT_NE(run.out.find(": P300.0: waiting for a decision\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" = :"), std::string::npos) << run.out;
}

TEST_F(CliOutput, CheckOfUtf16AndBinaryFilesGivesValidJson) {
    const std::string k4 = Converted();
    // The byte order mark FF FE announces little-endian UTF-16, so in the loop each byte is
    // followed by a zero high byte: "A" becomes 41 00.
    std::string utf16 = "\xFF\xFE";
    for (const char c : k4) {
        utf16 += c;
        utf16 += '\0';
    }
    WriteBytes(dir_ / "utf16.dnl", utf16);
    std::string binary;
    // As 37 is odd, every 256 steps run through all 256 byte values once (0, 37, 74 and so on), 16
    // rounds in all, the same on every run.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    WriteBytes(dir_ / "binary.dnl", binary);
    for (const char* file : {"utf16.dnl", "binary.dnl"}) {
        SCOPED_TRACE(file);
        const RunResult json = Run({"check", "--registry", "tessaro.reg", "--json", file});
        // Empty output is not accepted as JSON either, so a document must be written even for
        // these files. The exit status is left open.
        EXPECT_TRUE(Json::accept(json.out)) << json.out;
        const RunResult text = Run({"check", "--registry", "tessaro.reg", file});
        EXPECT_FALSE(HasControlBytes(text.out)) << text.out;
    }
}

TEST_F(CliOutput, DiffOfHostileValuesGivesValidJsonAndEscapedText) {
    std::string bytes = ReadBytes(dir_ / "conveyor.dnl");
    // Eight bytes, the last a NUL that has to survive the trimming of the field.
    bytes = WithField(bytes, "0082|000|00|", Field(std::string("13\x1B[2J\xE4\x00", 8)));
    WriteBytes(dir_ / "hostile.dnl", bytes);

    const RunResult json = Run({"diff", "--json", "conveyor.dnl", "hostile.dnl"});
    EXPECT_EQ(json.status, 1) << json.err;
    Json parsed;
    ASSERT_NO_THROW(parsed = Json::parse(json.out)) << json.out;
    // Stops the test if the patched parameter is not the only change, since the next line reads
    // the first entry.
    ASSERT_EQ(parsed["changed"].size(), 1u) << json.out;
    // Nine bytes instead of eight: E4 is decoded from Windows-1252 to C3 A4.
    EXPECT_EQ(parsed["changed"][0]["b"], std::string("13\x1B[2J\xC3\xA4\x00", 9));

    const RunResult text = Run({"diff", "conveyor.dnl", "hostile.dnl"});
    EXPECT_EQ(text.status, 1);
    EXPECT_FALSE(HasControlBytes(text.out)) << text.out;
    EXPECT_NE(text.out.find(PortableSeparators("1395  \xE2\x86\x92  13\\x1B[2J\xC3\xA4\\x00\n")),
              std::string::npos)
        << text.out;
}

TEST_F(CliOutput, DiffRefusesAValueWiderThanItsFieldNamingFileAndLine) {
    // "13950" reads as 1395 when cut to its field; "1   x" is 1 and something else.
    const std::string sample = ReadBytes(dir_ / "conveyor.dnl");
    // Twelve blanks and five digits make 17 characters, one more than the field holds. The head
    // takes columns 1 to 12, hence columns 13 to 28 in the message.
    WriteBytes(dir_ / "wide.dnl", WithField(sample, "0082|000|00|", "            13950"));
    WriteBytes(dir_ / "trailing.dnl", WithField(sample, "0082|000|00|", "            1395   x"));
    WriteBytes(dir_ / "blanks.dnl", WithField(sample, "0082|000|00|", "            1395      "));
    for (const char* file : {"wide.dnl", "trailing.dnl"}) {
        SCOPED_TRACE(file);
        for (const bool json : {false, true}) {
            std::vector<std::string> args{"diff", "conveyor.dnl", file};
            // The option goes right after the command name, giving diff --json and then the two
            // files.
            if (json) args.insert(args.begin() + 1, "--json");
            const RunResult run = Run(args);
            EXPECT_EQ(run.status, 2);
            // Nothing is printed in either mode, not even the start of a JSON document.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "paramorph-cli: " + std::string(file) +
                                   ", line 62: the value of parameter 82.0 runs past its "
                                   "16-character field (columns 13 to 28) and cannot be read; "
                                   "the file is not compared.\n");
        }
    }
    // Blanks after the field are no value: the files hold the same.
    const RunResult same = Run({"diff", "conveyor.dnl", "blanks.dnl"});
    // Status 0 stands for no differences, 1 for differences and 2 for a comparison that was
    // refused.
    EXPECT_EQ(same.status, 0) << same.out << same.err;
}

TEST_F(CliOutput, DiffFindsTheDescriptionVersionAsConvertDoes) {
    // The installation has KORVEL 3 version 10.4 only; the file's header names it.
    const fs::path folder = dir_ / "install" / "Tessaro" / "System" / "device" / "Krst";
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::path renamed = entry.path();
        // Every file gets the same stem and keeps its extension, so this relies on the folder
        // having one file per extension.
        renamed.replace_filename("krst_104" + entry.path().extension().string());
        fs::rename(entry.path(), renamed);
    }
    std::string bytes = ReadBytes(dir_ / "conveyor.dnl");
    const std::size_t at = bytes.find("\t03.1");
    ASSERT_NE(at, std::string::npos);
    // A tab and four characters replace as many, so the rest of the header does not move. Version
    // 10.4 leads to the name krst_104, without the dot.
    bytes.replace(at, 5, "\t10.4");
    WriteBytes(dir_ / "v104.dnl", bytes);
    WriteBytes(dir_ / "v104-other.dnl", WithField(bytes, "0082|000|00|", "            1420"));

    const RunResult convert =
        Run({"convert", "--registry", "tessaro.reg", "v104.dnl", "-o", "v104-k4.dnl"});
    // Convert has to accept the renamed version first; only then does the diff below show that
    // both commands find it the same way.
    EXPECT_EQ(convert.status, 0) << convert.err;
    const RunResult diff = Run({"diff", "--registry", "tessaro.reg", "v104.dnl", "v104-other.dnl"});
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.err, "");
    EXPECT_NE(diff.out.find("  82.0  Rated motor speed  1395  \xE2\x86\x92  1420  min"),
              std::string::npos)
        << diff.out;

    // A version that is not installed is refused as convert refuses it.
    WriteBytes(dir_ / "v105.dnl", [&] {
        std::string other = bytes;
        other.replace(other.find("\t10.4"), 5, "\t10.5");
        return other;
    }());
    // The same file on both sides would compare as equal, so status 2 can only come from the
    // description that is not installed.
    const RunResult missing = Run({"diff", "--registry", "tessaro.reg", "v105.dnl", "v105.dnl"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("krst_105"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace paramorph

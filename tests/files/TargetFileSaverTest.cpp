/*
 * Exercises the saving of a converted parameter set as a pair of files, the target (.dnl) and the
 * log (.log) beside it. A fixture holds one small request with a fixed clock, a fixed locale and a
 * recording sink; tests alter the request, run the save in a temporary folder, then compare file
 * bytes, folder listings and recorded messages. A step hook in the request lets tests delete
 * temporary files, pause or kill the process between writing and renaming. Helpers for killed and
 * still running processes have separate Windows and POSIX forms, so signatures used by the tests
 * have to stay usable on both.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "FilesTestSupport.h"
#include "LogTexts.h"
#include "TargetRecords.h"
#include "files/Clock.h"
#include "files/ReplacingFileWriter.h"
#include "files/SaveLock.h"
#include "files/TargetFileSaver.h"
#include "model/Locale.h"
#include "model/WindowsHeaders.h"
#include "support/FixedLocale.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace paramorph {
namespace {

using testing::EnglishLogTexts;
using testing::FileNames;
using testing::GermanLogTexts;
using testing::MakeSource;
using testing::MakeTarget;
using testing::ReadBytes;
using testing::RecordingSink;
using testing::TargetSpec;
using testing::TempFolder;

// Spells out runs of blanks by their count, so that the column widths in the expected log text can
// be read and checked.
std::string S(std::size_t blanks) { return std::string(blanks, ' '); }

// Shared starting state for the save tests. The set holds three parameters that take different
// ways through the log: 3 is not converted, 5 is read-only and 1120 was copied from a source
// parameter. Tests change request_ directly, and those changes last until the end of the test, so
// a hook or path set for one save also applies to the next unless it is reset.
class TargetSave : public ::testing::Test {
protected:
    TargetSave() {
        source_ = MakeSource(3, 0, "12.5", "s", "Ramp-up time");
        set_.Add(MakeTarget(TargetSpec()
                                .Number(3)
                                .Value("50.00")
                                .Status(ParTypeNotConverted)
                                .Unit("s")
                                .Name("Ramp-up time")));
        // Still written to the target as a record, so the target has three records while the log
        // describes two parameters.
        set_.Add(MakeTarget(TargetSpec().Number(5).Value("7").ReadOnly(true)));  // no log block
        auto copied = MakeTarget(TargetSpec()
                                     .Number(1120)
                                     .Value("12.50")
                                     .Status(ParTypeCopied)
                                     .Unit("s")
                                     .Name("Accel time"));
        // Stores a plain pointer to source_, which the log follows to print the "KR3: P3.0" line
        // below P1120.0. The set does not own that object.
        copied->loginfo().ColKR3Objects()->push_back(source_.get());
        set_.Add(std::move(copied));

        request_.targetSet = &set_;
        request_.noHeader = false;
        // This date is deliberately different from the one clock_ gives: the header lines go into
        // the target as they stand, while the log's conversion date comes from the clock,
        // 30.06.2024.
        request_.targetHeader = {";Date:\t05.03.2024\tTime:\t09:07:02",
                                 ";Device identification: no",
                                 ";Drive: Pump 1",
                                 ";Device type:\tKORVEL 4 Standard",
                                 ";Device version:\t10.4",
                                 ";six",
                                 ";seven"};
        // Index into the header lines, counted from 0: 1 is the ";Device identification" line.
        request_.driveLine = 1;
        request_.sourceFile = "/data/pump.dnl";
        request_.sourceHeader = {";Date: x",
                                 ";Device identification: no",
                                 ";Drive: Pump 1",
                                 ";Device type:  KORVEL 3 Standard",
                                 ";Device version: 10.4",
                                 ";six",
                                 ";seven"};
        request_.texts = EnglishLogTexts();
    }

    // Points the shared request at the given path and runs the real save with the fixture's clock,
    // locale and sink. The request keeps this path afterwards, which the killed-save tests use
    // when they call WriteTargetFiles without going through here.
    TargetSaveResult Save(const std::filesystem::path& target) {
        request_.targetFile = target;
        return WriteTargetFiles(request_, clock_, locale_, sink_);
    }

    // Declared before set_ and therefore destroyed after it, because a parameter in the set points
    // to this object. For the same reason set_ comes before request_, which holds its address.
    std::unique_ptr<CParameterKR3> source_;
    ColKR4Set set_;
    TargetSaveRequest request_;
    FixedClock clock_{2024, 6, 30, 17, 45, 9};
    FixedLocale locale_{'.', "dd.MM.yyyy", "HH:mm:ss"};
    RecordingSink sink_;
};

// Pins the complete layout of both files. Any change to a column, a label or a line end shows up
// here, and a change to the target's bytes also changes the checksum and the length expected in
// the log.
TEST_F(TargetSave, WritesTargetAndLogByteForByte) {
    TempFolder folder;
    const auto target = folder / "pump4.dnl";
    const TargetSaveResult result = Save(target);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(sink_.entries.empty());
    EXPECT_EQ(result.targetFile, target);
    EXPECT_EQ(result.logFile, folder / "pump4.log");

    // Each record takes 30 bytes: 12 for number, index fields and bars, 16 for the right-aligned
    // value and 2 for the line end. The seven header lines take 148 bytes, so the whole is 148 + 3
    // * 30 = 238, the length the log states.
    EXPECT_EQ(ReadBytes(target),
              ";Date:\t05.03.2024\tTime:\t09:07:02\r\n"
              ";Device identification: no\r\n"
              ";Drive: Pump 1\r\n"
              ";Device type:\tKORVEL 4 Standard\r\n"
              ";Device version:\t10.4\r\n"
              ";six\r\n"
              ";seven\r\n"
              "0003|000|00|           50.00\r\n"
              "0005|000|00|               7\r\n"
              "1120|000|00|           12.50\r\n");

    // The log repeats the header of the source file, not that of the target. The parameter names
    // are padded so that the equals signs stand in one column: "NC: P3.0" is 8 characters and gets
    // 4 blanks, "C : P1120.0" is 11 and gets 1.
    EXPECT_EQ(ReadBytes(result.logFile),
              "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard\r\n"
              "Conversion Date: 30.06.2024 17:45:09\r\n"
              // CRC-32 and length of the target bytes above (as zlib's crc32 gives them).
              "Target file check: CRC-32 F56FC42F over 238 bytes\r\n"
              "\r\n"
              "Source = /data/pump.dnl\r\n"
              "Source File Header:\r\n"
              ";Date: x\r\n"
              ";Device identification: no\r\n"
              ";Drive: Pump 1\r\n"
              ";Device type:  KORVEL 3 Standard\r\n"
              ";Device version: 10.4\r\n"
              ";six\r\n"
              ";seven\r\n"
              "\r\n"
              "Target = " +
                  target.string() +
                  "\r\n"
                  "\r\n"
                  "NC: P3.0" +
                  S(4) + "= 50.00 s " + S(27) +
                  "Ramp-up time \r\n"
                  "C : P1120.0 = 12.50 s " +
                  S(27) + "Accel time \r\n" + S(12) + "= KR3: P3.0" + S(3) + "= 12.5 s " + S(9) +
                  "Ramp-up time\r\n");
    // Listing the folder proves that no temporary file was left beside the pair.
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"pump4.dnl", "pump4.log"}));
}

TEST_F(TargetSave, SourceWithoutHeaderGivesNoHeaderLinesAndNoHeaderSection) {
    // The header lines stay filled in the request, so this shows that the flag alone keeps them
    // out of both files.
    request_.noHeader = true;
    TempFolder folder;
    const auto result = Save(folder / "out.dnl");
    ASSERT_TRUE(result.ok);
    const std::string target = ReadBytes(folder / "out.dnl");
    EXPECT_EQ(target.find(';'), std::string::npos);
    // The first record now starts at byte 0, and 30 is the length of one record with its line end.
    EXPECT_EQ(target.substr(0, 30), "0003|000|00|           50.00\r\n");
    const std::string log = ReadBytes(folder / "out.log");
    EXPECT_EQ(log.find("Source File Header:"), std::string::npos);
    // The Target line follows the Source line directly: with the header section its surrounding
    // blank lines go as well.
    EXPECT_NE(log.find("Source = /data/pump.dnl\r\nTarget = "), std::string::npos);
}

// Changes only the log texts. Checksum and length are the same as in the English log, which shows
// that the target's bytes do not depend on the interface language.
TEST_F(TargetSave, LogInTheInterfaceLanguage) {
    request_.texts = GermanLogTexts();
    TempFolder folder;
    ASSERT_TRUE(Save(folder / "out.dnl").ok);
    const std::string log = ReadBytes(folder / "out.log");
    // The umlaut is the single byte FC. The literals are split after it because a hex escape takes
    // in as many hex digits as follow, and the next letters, "f" and "b", are hex digits.
    EXPECT_EQ(log.rfind("Paramorph: Konvertieren KORVEL 3 Standard nach KORVEL 4 Standard\r\n"
                        "Datum der Konvertierung: 30.06.2024 17:45:09\r\n"
                        "Pr\xFC"
                        "fsumme der Zieldatei: CRC-32 F56FC42F \xFC"
                        "ber 238 Bytes\r\n"
                        "\r\nQuelle = ",
                        0),
              0u);
    // The line end in front ties the match to the start of a line; the two-letter status marks are
    // translated too, NC to NK and C to K.
    EXPECT_NE(log.find("\r\nNK: P3.0 "), std::string::npos);
    EXPECT_NE(log.find("\r\nK : P1120.0 "), std::string::npos);
    EXPECT_EQ(log.find("NC:"), std::string::npos);
}

// A null set is a valid request: the save succeeds and writes the headers without records or
// parameter blocks.
TEST_F(TargetSave, AfterTheTargetSetWasDeletedOnlyHeadersAreWritten) {
    request_.targetSet = nullptr;
    TempFolder folder;
    ASSERT_TRUE(Save(folder / "out.dnl").ok);
    const std::string target = ReadBytes(folder / "out.dnl");
    // ";seven" with its line end is 8 bytes, so the file ends right after the last header line.
    EXPECT_EQ(target.size(), target.rfind(";seven\r\n") + 8);
    const std::string log = ReadBytes(folder / "out.log");
    // The log stops at the blank line after the Target line, the place where the first parameter
    // block would start.
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
    EXPECT_EQ(log.find(" P3.0"), std::string::npos);
}

TEST_F(TargetSave, ReplacesEarlierFilesCompletely) {
    TempFolder folder;
    // Much longer than the new files, the target being 238 bytes: if old content were overwritten
    // in place without being cut, a tail of '#' would remain.
    folder.Write("out.dnl", std::string(10000, '#'));
    folder.Write("out.log", std::string(10000, '#'));
    ASSERT_TRUE(Save(folder / "out.dnl").ok);
    EXPECT_EQ(ReadBytes(folder / "out.dnl").find('#'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "out.log").find('#'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "out.log").rfind("Paramorph", 0), 0u);
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
}

// A save that cannot write must say so, name the file and keep what was there.
TEST_F(TargetSave, FailuresAreReportedAndLeaveEarlierFilesUntouched) {
    TempFolder folder;
    const std::string old = "0003|000|00|               1\r\n";

    // One way a save can fail. The file named in the message is listed separately because it can
    // be the log although the target was asked for.
    struct Case {
        const char* name;
        std::filesystem::path target;
        std::filesystem::path failingFile;  // the file the message names
    };
    folder.Write("plain", "a regular file");
    std::filesystem::create_directory(folder / "logblocked");
    folder.Write("logblocked/out.dnl", old);
    std::filesystem::create_directory(folder / "logblocked/out.log");  // the log path is a folder
    std::filesystem::create_directory(folder / "readonly");
    folder.Write("readonly/out.dnl", old);
    // The folder itself stays writable. On POSIX a rename depends on the folder's permissions and
    // not on those of the file replaced, so renaming alone would overwrite this file; the save has
    // to refuse it because of the file's own marking.
    std::filesystem::permissions(
        folder / "readonly/out.dnl",
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const Case cases[] = {
        {"MissingFolder", folder / "missing" / "out.dnl", folder / "missing" / "out.dnl"},
        {"ParentIsAFile", folder / "plain" / "out.dnl", folder / "plain" / "out.dnl"},
        {"LogCannotBeWritten", folder / "logblocked" / "out.dnl",
         folder / "logblocked" / "out.log"},
        {"TargetMarkedReadOnly", folder / "readonly" / "out.dnl", folder / "readonly" / "out.dnl"},
        {"TargetIsAFolder", folder.Path(), folder.Path()},
    };
    for (const Case& c : cases) {
        // The sink belongs to the fixture and collects over all cases, so it is emptied to count
        // just this case's messages.
        sink_.entries.clear();
        const auto before = FileNames(folder.Path());
        const TargetSaveResult result = Save(c.target);
        EXPECT_FALSE(result.ok) << c.name;
        ASSERT_EQ(sink_.entries.size(), 1u) << c.name;
        // Here the entry carries the finished text, the same as in the result, under the number
        // -1. Other failures in these tests have a message number of their own and carry only
        // paths or details as the value.
        EXPECT_EQ(sink_.entries[0].number, -1);
        EXPECT_EQ(sink_.entries[0].value, result.message);
        EXPECT_EQ(result.message.rfind("Can't save file " + c.failingFile.string() + ": ", 0), 0u)
            << c.name << ": " << result.message;
        // The reason after the colon comes from the system and differs between platforms, so it is
        // only required not to be empty.
        EXPECT_GT(result.message.size(),
                  ("Can't save file " + c.failingFile.string() + ": ").size());
        EXPECT_EQ(FileNames(folder.Path()), before) << c.name;
    }
    // A missing folder is an error; the save must not create it on the way.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(ReadBytes(folder / "logblocked/out.dnl"), old);
    EXPECT_EQ(FileNames(folder / "logblocked"), (std::vector<std::string>{"out.dnl", "out.log"}));
    EXPECT_EQ(ReadBytes(folder / "readonly/out.dnl"), old);
    EXPECT_EQ(FileNames(folder / "readonly"), (std::vector<std::string>{"out.dnl"}));
}

// Files are written in pieces as they are made: a set whose target and log are several pieces
// long gives the same bytes as building them whole, and a write that fails part of the way
// (here: the file-size limit) is reported and leaves the earlier pair and no temporary file.
TEST_F(TargetSave, LargeFilesAreWrittenInPiecesWholeOrNotAtAll) {
    // 12000 more parameters at about 30 bytes a record give a target of some 360000 bytes. Values
    // and statuses vary with the number, so that a piece lost, doubled or swapped changes the
    // bytes: 10000 gets 230.50 and is not converted, 10002 gets 232.50 and is copied.
    for (int number = 10000; number < 22000; ++number) {
        set_.Add(MakeTarget(TargetSpec()
                                .Number(number)
                                .Value(std::to_string(number % 977) + ".50")
                                .Status(number % 3 == 0 ? ParTypeCopied : ParTypeNotConverted)
                                .Unit("mm")
                                .Name("Filler parameter number " + std::to_string(number))));
    }
    // These lines lengthen the log, so that it ends up well above the target's size and a
    // file-size limit can be set between the two.
    for (int i = 0; i < 3000; ++i) {
        request_.notCarriedOver.lines.push_back({"57.0", "1", "0", "Setpoint source"});
    }
    request_.notCarriedOver.heading = "Not carried over:";
    request_.notCarriedOver.defaultLabel = "default";
    TempFolder folder;
    request_.targetFile = folder / "out.dnl";
    // The reference is built in memory from the same request. Date and time are passed as text and
    // must match what the fixture's clock and locale produce, otherwise the log comparison below
    // fails.
    const TargetSaveContent whole = BuildTargetSaveContent(request_, "30.06.2024", "17:45:09");
    // The sizes are preconditions of the limits used further down: the target must exceed 300 KiB
    // (307200 bytes) and the log must exceed 600 KiB, or the cases would not cut anything short.
    ASSERT_GT(whole.targetBytes.size(), std::size_t{300} << 10);
    ASSERT_GT(whole.logBytes.size(), std::size_t{1} << 20);

    ASSERT_TRUE(Save(folder / "out.dnl").ok);
    // Compared without printing megabytes on a difference.
    EXPECT_TRUE(ReadBytes(folder / "out.dnl") == whole.targetBytes);
    EXPECT_TRUE(ReadBytes(folder / "out.log") == whole.logBytes);

#ifndef _WIN32
    // A limit picks the file that fails. 300 KiB is less than the target needs; 600 KiB (614400
    // bytes) lets the target of about 360000 bytes through and stops the log.
    struct Case {
        const char* name;
        rlim_t limit;
        const char* failingFile;
    } cases[] = {
        {"target cut short after its first piece", rlim_t{300} << 10, "out.dnl"},
        {"log cut short", rlim_t{600} << 10, "out.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder earlier;
        earlier.Write("out.dnl", "earlier target");
        earlier.Write("out.log", "earlier log");
        sink_.entries.clear();
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft limit again afterwards.
        rlimit limited = before;
        limited.rlim_cur = c.limit;
        // By default this signal ends the process. Ignored, it turns the oversized write into an
        // ordinary error that the save can report.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const TargetSaveResult result = Save(earlier / "out.dnl");
        // The limit holds for the whole process, so it is lifted straight after the save, before
        // any check can write output. It goes first and the signal handler second, so no write
        // meets the limit with the default handler back in place.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(result.ok);
        const std::string failing = "Can't save file " + (earlier / c.failingFile).string() + ": ";
        EXPECT_EQ(result.message.rfind(failing, 0), 0u) << result.message;
        EXPECT_GT(result.message.size(), failing.size());
        ASSERT_EQ(sink_.entries.size(), 1u);
        EXPECT_EQ(ReadBytes(earlier / "out.dnl"), "earlier target");
        EXPECT_EQ(ReadBytes(earlier / "out.log"), "earlier log");
        EXPECT_EQ(FileNames(earlier.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
    }
#endif
}

// The text has 27 characters and the value field 16, so the record gets 16 blanks instead of a
// cut-off text, and the full text appears only in the log.
TEST_F(TargetSave, LongValueTextLeavesItsFieldBlankAndIsFlaggedInTheLog) {
    const std::string message = "Setting on KR4 not possible";
    set_.Add(MakeTarget(TargetSpec().Number(7).Value(message).Status(ParTypeConverted).Name("X")));
    TempFolder folder;
    ASSERT_TRUE(Save(folder / "out.dnl").ok);
    EXPECT_NE(ReadBytes(folder / "out.dnl").find("\r\n0007|000|00|" + S(16) + "\r\n"),
              std::string::npos);
    const std::string log = ReadBytes(folder / "out.log");
    const auto block = log.find("C : P7.0    = " + message);
    // The note is searched from this position on, so the block must have been found first.
    ASSERT_NE(block, std::string::npos);
    // The note is indented by 14, which places it under the value: 12 characters for mark and
    // name, then "= ".
    EXPECT_NE(log.find("\r\n" + S(14) + std::string(LogTexts::kLongValueNote) + "\r\n", block),
              std::string::npos);
}

// Files of the save's own temporary naming in a folder.
std::vector<std::filesystem::path> OwnTemporaryFiles(const std::filesystem::path& folder,
                                                     std::string_view end = {}) {
    // The names are collected before they are returned, so callers delete files after the
    // directory walk has ended.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Asks the writer itself which names are its own, so the naming pattern is not repeated
        // here. With the default empty ending every own name passes, whatever its extension.
        if (ReplacingFileWriter::IsOwnTemporaryName(name) && name.ends_with(end))
            files.push_back(entry.path());
    }
    return files;
}

// The log cannot be renamed into place after the target was: the pair stays honest.
TEST_F(TargetSave, LogThatCannotBeRenamedPutsTheEarlierTargetBack) {
    // The expected end state of each case. Message 1301 stands for a save that was undone: the
    // earlier target is back, or the new one is removed where there was none. 1302 stands for one
    // that could not be undone, which leaves the new target beside the earlier log.
    struct Case {
        const char* name;
        bool earlierPair;        // out.dnl and out.log exist before the save
        bool loseEarlierTarget;  // the kept earlier target disappears too: it cannot go back
        int message;
        std::vector<std::string> files;  // afterwards
        bool newTarget;                  // out.dnl holds the new target afterwards
    } cases[] = {
        {"earlier pair", true, false, 1301, {"out.dnl", "out.log"}, false},
        {"no earlier files", false, false, 1301, {}, false},
        {"earlier target lost", true, true, 1302, {"out.dnl", "out.log"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.earlierPair) {
            folder.Write("out.dnl", "earlier target");
            folder.Write("out.log", "earlier log");
        }
        sink_.entries.clear();
        // Runs inside the save, after the target's rename and before the log's, which is the
        // moment when the folder holds a half-replaced pair. It captures this round's folder and
        // case by reference, so it is cleared after the save.
        request_.atStep = [&](SaveStep step) {
            if (step != SaveStep::TargetRenamed) return;
            // Only the log's temporary file is left: without it the log cannot be renamed.
            for (const auto& file : OwnTemporaryFiles(folder.Path(), ".tmp"))
                std::filesystem::remove(file);
            // The earlier target waits under the ending .old until the log is in place. Without
            // that copy there is nothing to go back to.
            if (c.loseEarlierTarget) {
                for (const auto& file : OwnTemporaryFiles(folder.Path(), ".old"))
                    std::filesystem::remove(file);
            }
        };
        const TargetSaveResult result = Save(folder / "out.dnl");
        request_.atStep = nullptr;
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(sink_.entries.size(), 1u);
        EXPECT_EQ(sink_.entries[0].number, c.message);
        EXPECT_EQ(sink_.entries[0].value.rfind((folder / "out.log").string() + ": ", 0), 0u)
            << sink_.entries[0].value;
        EXPECT_EQ(FileNames(folder.Path()), c.files);
        if (c.earlierPair) {
            EXPECT_EQ(ReadBytes(folder / "out.log"), "earlier log");
            // Compares two truth values: the earlier text must be there exactly when the case does
            // not expect the new target.
            EXPECT_EQ(ReadBytes(folder / "out.dnl") == "earlier target", !c.newTarget);
        }
        // When the new target stays, the message must name it as well as the log, since the user
        // is left with two files that do not belong together.
        if (c.newTarget) {
            EXPECT_EQ(ReadBytes(folder / "out.dnl").rfind(";Date:", 0), 0u);
            EXPECT_NE(sink_.entries[0].value.find((folder / "out.dnl").string()),
                      std::string::npos);
        }
    }
}

// Runs WriteTargetFiles(request) in a process of its own that is killed, without any chance to
// clean up, when the save reaches `step`. True when the process ended by that kill.
#ifdef _WIN32
// Windows has no fork(): the save runs in a second start of this test program, which runs only
// the calling test and learns the step and the target from the environment (see KilledSaveChild).
constexpr UINT kKilledExitCode = 0xDEAD;
constexpr wchar_t kKilledSaveVariable[] = L"PARAMORPH_TEST_KILLED_SAVE";

::testing::AssertionResult SaveKilledAt(const TargetSaveRequest& request, SaveStep step,
                                        const std::function<void()>&) {
    // Room for the longest path Windows supports. A path that does not fit is reported by a length
    // equal to the buffer size, hence the check for >= below.
    wchar_t program[32768];
    const DWORD length = GetModuleFileNameW(nullptr, program, std::size(program));
    if (length == 0 || length >= std::size(program))
        return ::testing::AssertionFailure() << "cannot find this test program";
    // Step number and target path separated by a bar, for example "1|C:\\t\\out.dnl" for a step
    // with the value 1. A Windows file name cannot contain a bar, and the child splits at the
    // first one.
    const std::wstring setting =
        std::to_wstring(static_cast<int>(step)) + L"|" + request.targetFile.wstring();
    if (!SetEnvironmentVariableW(kKilledSaveVariable, setting.c_str()))
        return ::testing::AssertionFailure() << "cannot set " << kKilledSaveVariable;
    // Only the test that asks, in the second start as well.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    // The program path is quoted because it may contain blanks. The string must be modifiable,
    // since CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + std::wstring(program, length) + L"\" --gtest_filter=" +
                               std::wstring(filter.begin(), filter.end());
    // The child's output goes to NUL, so its test report does not mix with the parent's. The
    // handle must be inheritable, and CreateProcessW must be told to pass handles on, for the
    // child to use it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The child received its copy of the environment when it was created. The variable is removed
    // from the parent at once, on failure too, or the parent would take itself for the child at
    // the next KilledSaveChild.
    SetEnvironmentVariableW(kKilledSaveVariable, nullptr);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) return ::testing::AssertionFailure() << "CreateProcess: " << GetLastError();
    // The child has to be gone before the test looks at the folder, and its exit code is final
    // only then.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (exitCode != kKilledExitCode)
        return ::testing::AssertionFailure() << "the save ended with exit code " << exitCode;
    return ::testing::AssertionSuccess();
}

// In the second start: saves to the target the parent named and kills itself at its step.
// False in the parent.
bool KilledSaveChild(TargetSaveRequest& request, const std::function<void()>& save) {
    const wchar_t* setting = _wgetenv(kKilledSaveVariable);
    // An empty variable counts as unset, which is what a normal start of the tests sees.
    if (setting == nullptr || *setting == L'\0') return false;
    const std::wstring text = setting;
    const auto bar = text.find(L'|');
    const auto step = static_cast<SaveStep>(std::stoi(text.substr(0, bar)));
    request.targetFile = std::filesystem::path(text.substr(bar + 1));
    // TerminateProcess ends the process without running destructors or exit handlers, so the
    // writer gets no chance to remove its temporary files.
    request.atStep = [step](SaveStep reached) {
        if (reached == step) TerminateProcess(GetCurrentProcess(), kKilledExitCode);
    };
    save();
    // Ends the child here, so that it does not go on to the parent's checks. The code differs from
    // kKilledExitCode, and the parent therefore reports a step that was not reached.
    std::_Exit(1);  // not reached when the kill works
}
#else
::testing::AssertionResult SaveKilledAt(TargetSaveRequest& request, SaveStep step,
                                        const std::function<void()>& save) {
    // Set before the fork so that the child's copy of the request contains it. SIGKILL cannot be
    // caught, which rules out any cleanup by the save.
    request.atStep = [step](SaveStep reached) {
        if (reached == step) raise(SIGKILL);
    };
    const pid_t child = fork();
    if (child == 0) {
        save();
        // Leaves without flushing the output buffers copied from the parent, which would print
        // their content twice. A normal exit is not a signal, so the parent sees it as a failure.
        _exit(0);  // not reached when the kill works
    }
    // Only the parent gets here. Without the reset its next save would kill the test program
    // itself.
    request.atStep = nullptr;
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    int status = 0;
    // Waiting also frees the child's process id; until then a killed child remains in the process
    // table.
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure() << "the save was not killed, status " << status;
    return ::testing::AssertionSuccess();
}

// The forked child runs the save inside SaveKilledAt and ends there, so the test body has no
// child's part to play on this side.
bool KilledSaveChild(TargetSaveRequest&, const std::function<void()>&) { return false; }
#endif

// A save killed on its way leaves at most its own temporary files beside the earlier pair; the
// next save in the folder removes them.
TEST_F(TargetSave, KilledSaveLeavesTheEarlierPairAndTheNextSaveClearsUp) {
    const auto save = [&] { WriteTargetFiles(request_, clock_, locale_, sink_); };
    // Must come before any folder is made or any check is run: on Windows the second start enters
    // the same test and takes its target from the parent.
    if (KilledSaveChild(request_, save)) return;
    // The ending shows how far the save came. Before the renames the new files lie there as .tmp;
    // after the first rename the replaced target lies there as .old.
    struct Case {
        const char* name;
        SaveStep killedAt;
        const char* debris;  // what the killed save left of its own
    } cases[] = {
        {"between writing and renaming", SaveStep::BothWritten, ".tmp"},
        {"between the two renames", SaveStep::TargetRenamed, ".old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("out.dnl", "earlier target");
        folder.Write("out.log", "earlier log");
        request_.targetFile = folder / "out.dnl";
        ASSERT_TRUE(SaveKilledAt(request_, c.killedAt, save));

        EXPECT_EQ(ReadBytes(folder / "out.log"), "earlier log");
        // In the other case the target has already been renamed, so out.dnl holds the new content
        // and only the log is still the earlier one.
        if (c.killedAt == SaveStep::BothWritten) {
            EXPECT_EQ(ReadBytes(folder / "out.dnl"), "earlier target");
        }
        EXPECT_FALSE(OwnTemporaryFiles(folder.Path(), c.debris).empty());

        // The killed process has ended by now, so its files count as left over and this save may
        // remove them.
        const TargetSaveResult next = Save(folder / "out.dnl");
        ASSERT_TRUE(next.ok) << next.message;
        EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
        EXPECT_EQ(ReadBytes(folder / "out.dnl").rfind(";Date:", 0), 0u);
        EXPECT_EQ(ReadBytes(folder / "out.log").rfind("Paramorph", 0), 0u);
    }
}

// A save killed between its two renames leaves its new target beside the earlier log. Looking
// at the pair (the log view, `check`) and the next save say so; the next save writes both anew.
TEST_F(TargetSave, TargetAndLogOfDifferentSavesAreNoticed) {
    const auto save = [&] { WriteTargetFiles(request_, clock_, locale_, sink_); };
    // Placed before the header is changed: the second start on Windows saves with the fixture's
    // ";Drive: Pump 1", the same line the parent has set again by the time it asks for the kill.
    if (KilledSaveChild(request_, save)) return;
    TempFolder folder;
    const auto target = folder / "out.dnl";
    const auto log = folder / "out.log";
    // The earlier pair: another drive in the header.
    request_.targetHeader[2] = ";Drive: Pump 2";
    ASSERT_TRUE(Save(target).ok);
    request_.targetHeader[2] = ";Drive: Pump 1";
    EXPECT_EQ(CheckLogOfTarget(target).match, LogMatch::Matches);
    const std::string earlierLog = ReadBytes(log);

    // Uses the target path that the save above left in the request. The sink gets nothing from
    // this, because the save runs in another process.
    ASSERT_TRUE(SaveKilledAt(request_, SaveStep::TargetRenamed, save));
    ASSERT_EQ(ReadBytes(log), earlierLog);
    ASSERT_NE(ReadBytes(target).find(";Drive: Pump 1\r\n"), std::string::npos);

    const LogMatchResult found = CheckLogOfTarget(target);
    EXPECT_EQ(found.match, LogMatch::Mismatch);
    EXPECT_EQ(found.logFile, log);
    sink_.entries.clear();
    EXPECT_TRUE(ReportLogMismatch(target, sink_));
    ASSERT_EQ(sink_.entries.size(), 1u);
    // The mismatch message carries both paths, target first.
    EXPECT_EQ(sink_.entries[0].value, "#1286 | " + target.string() + " | " + log.string());

    sink_.entries.clear();
    ASSERT_TRUE(Save(target).ok);
    // The save succeeds and still reports once, under 1288, that the pair it replaced did not
    // belong together. The check after it shows the new pair matches again.
    ASSERT_EQ(sink_.entries.size(), 1u);
    EXPECT_EQ(sink_.entries[0].value, "#1288 | " + target.string() + " | " + log.string());
    EXPECT_EQ(CheckLogOfTarget(target).match, LogMatch::Matches);
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
    sink_.entries.clear();
    // A matching pair returns false and adds no message.
    EXPECT_FALSE(ReportLogMismatch(target, sink_));
    EXPECT_TRUE(sink_.entries.empty());
}

// A save that fails leaves a pair that did not belong together as it was, and says so after
// its own failure.
TEST_F(TargetSave, FailedSaveSaysThatTheEarlierPairStillDoesNotBelongTogether) {
    TempFolder folder;
    const auto target = folder / "out.dnl";
    ASSERT_TRUE(Save(target).ok);
    // Adds one record of 30 bytes, so the target has 268 bytes while its log still states 238 and
    // the old checksum.
    const std::string edited = ReadBytes(target) + "9999|000|00|               1\r\n";
    folder.Write("out.dnl", edited);  // changed after the save
    sink_.entries.clear();
    request_.atStep = [&](SaveStep step) {
        if (step != SaveStep::TargetRenamed) return;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // Only the .tmp file goes. The kept .old target stays, so the edited file can be put
            // back, as the last check requires.
            if (ReplacingFileWriter::IsOwnTemporaryName(name) && name.ends_with(".tmp"))
                std::filesystem::remove(entry.path());  // the log cannot be renamed
        }
    };
    EXPECT_FALSE(Save(target).ok);
    // The order matters to the reader: first why this save failed, then that the pair now lying
    // there was already inconsistent.
    ASSERT_EQ(sink_.entries.size(), 2u);
    EXPECT_EQ(sink_.entries[0].number, 1301);
    EXPECT_EQ(sink_.entries[1].value,
              "#1286 | " + target.string() + " | " + (folder / "out.log").string());
    EXPECT_EQ(ReadBytes(target), edited);
}

// Two saves to one target at the same moment (two windows, two runs of the command line) follow
// one another: afterwards the target and the log always come from the same save.
TEST_F(TargetSave, SavesRacingForOneTargetLeaveAPairThatBelongsTogether) {
    TempFolder folder;
    const auto target = folder / "out.dnl";
    // Both copies point to the same target set, and both threads read it together with the shared
    // clock and locale. Paths, headers and hooks are separate.
    TargetSaveRequest requests[2] = {request_, request_};
    const char* drives[2] = {";Drive: A", ";Drive: B"};
    for (int i = 0; i < 2; ++i) {
        requests[i].targetFile = target;
        requests[i].targetHeader[2] = drives[i];
        // The log shows the source header, not the target header, so the drive has to stand in
        // both for the two files to be compared.
        requests[i].sourceHeader[2] = drives[i];
        // A pause between the renames, where a save that did not wait for the other slips in.
        requests[i].atStep = [](SaveStep step) {
            if (step == SaveStep::TargetRenamed)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
    }
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        // Holds both threads until the second has arrived, so that the saves begin as close
        // together as possible.
        std::atomic<int> ready{0};
        RecordingSink sinks[2];
        bool saved[2] = {false, false};
        // Each thread writes to its own sink and its own element of saved; the main thread reads
        // them after both joins, so no further locking is needed.
        const auto run = [&](int i) {
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            saved[i] = WriteTargetFiles(requests[i], clock_, locale_, sinks[i]).ok;
        };
        // Swaps which save is started first from round to round: 0 before 1 in even rounds, 1
        // before 0 in odd ones.
        std::thread first(run, round % 2);
        std::thread second(run, 1 - round % 2);
        first.join();
        second.join();
        EXPECT_TRUE(saved[0] && saved[1]);
        // An empty sink also means that neither save met a half-replaced pair, which would have
        // been reported as a mismatch.
        EXPECT_TRUE(sinks[0].entries.empty() && sinks[1].entries.empty());
        EXPECT_EQ(MatchLogToTarget(target).match, LogMatch::Matches);
        const std::string targetBytes = ReadBytes(target);
        const std::string logBytes = ReadBytes(folder / "out.log");
        // Either save may come last. If it was A, both files contain ";Drive: A" and neither
        // contains ";Drive: B"; a mixed pair breaks the equality for both drives.
        for (const char* drive : drives) {
            EXPECT_EQ(targetBytes.find(drive) == std::string::npos,
                      logBytes.find(drive) == std::string::npos)
                << drive;
        }
        EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
    }
}

// A save that another save holds up longer than it may wait saves nothing and says why.
TEST_F(TargetSave, SaveHeldUpTooLongByAnotherSavesNothing) {
    TempFolder folder;
    folder.Write("out.dnl", "earlier target");
    folder.Write("out.log", "earlier log");
    SaveLock other;
    // The lock belongs to the folder, and a second holder is kept out even within the same
    // process, which lets this test play both sides without a child process.
    ASSERT_TRUE(other.Acquire(folder.Path(), std::chrono::milliseconds(0))) << other.Error();
    request_.lockWait = std::chrono::milliseconds(100);
    const auto start = std::chrono::steady_clock::now();
    const TargetSaveResult result = Save(folder / "out.dnl");
    // Only the lower bound is checked, on a clock that cannot be set back. An upper bound would
    // depend on how busy the machine is.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(sink_.entries.size(), 1u);
    EXPECT_EQ(sink_.entries[0].number, 1287);
    EXPECT_EQ(sink_.entries[0].value, (folder / "out.dnl").string());
    EXPECT_EQ(ReadBytes(folder / "out.dnl"), "earlier target");
    EXPECT_EQ(ReadBytes(folder / "out.log"), "earlier log");
    // The same request succeeds once the lock is free, so the refusal came from the wait alone.
    // The listing below also shows that locking leaves no file in the folder.
    other.Release();
    EXPECT_TRUE(Save(folder / "out.dnl").ok);
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"out.dnl", "out.log"}));
}

// A process that runs until End(): suspended on Windows, waiting in pause() elsewhere.
#ifdef _WIN32
class LiveProcess {
public:
    // Starts this test program again but suspended, so its main thread runs no test. On failure
    // info_ stays empty and Id() returns 0, which the test checks.
    LiveProcess() {
        wchar_t program[32768];
        const DWORD length = GetModuleFileNameW(nullptr, program, std::size(program));
        if (length == 0 || length >= std::size(program)) return;
        std::wstring commandLine = L"\"" + std::wstring(program, length) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                            nullptr, nullptr, &startup, &info_))
            info_ = {};
    }
    ~LiveProcess() { End(); }
    std::uint32_t Id() const { return info_.dwProcessId; }
    // Waits until the process is really gone before closing the handles, then empties info_, so
    // that the destructor's second call does nothing.
    void End() {
        if (info_.hProcess == nullptr) return;
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, INFINITE);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
        info_ = {};
    }

private:
    PROCESS_INFORMATION info_{};
};
#else
class LiveProcess {
public:
    // The child stays in this loop because pause() returns after a handled signal; it never gets
    // back into the test. If fork fails, pid_ is -1 and Id() gives 0.
    LiveProcess() : pid_(fork()) {
        if (pid_ == 0) {
            for (;;) pause();
        }
    }
    ~LiveProcess() { End(); }
    std::uint32_t Id() const { return pid_ > 0 ? static_cast<std::uint32_t>(pid_) : 0; }
    void End() {
        // The guard matters for more than repeated calls: kill with -1 would signal every process
        // the user may signal, and with 0 the whole process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Reaps the child. Until then its id would still exist and the process could pass for a
        // running one.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_;
};
#endif

// The temporary files of a save in another process that still runs may belong to a save going
// on: they stay until that process has ended.
TEST(SaveLeftOvers, OfAProcessThatStillRunsStayUntilItEnds) {
    LiveProcess other;
    ASSERT_NE(other.Id(), 0u);
    // Eight hex digits and the terminating zero. The id is padded with zeros, so 4660 becomes
    // "00001234".
    char id[9];
    std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(other.Id()));
    // The process id inside the name is what ties a temporary file to the process that made it.
    // The names are given in sorted order, since the listing is compared with them as it comes.
    const std::vector<std::string> names = {std::string(".pmsave-") + id + "-0000abcd.tmp",
                                            std::string(".pmsave-") + id + "-0000abce.old"};
    TempFolder folder;
    for (const std::string& name : names) {
        // Guards the test against a changed naming pattern: files the writer did not recognise
        // would stay in any case, and the first check would pass without proving anything.
        ASSERT_TRUE(ReplacingFileWriter::IsOwnTemporaryName(name)) << name;
        folder.Write(name, "x");
    }
    ReplacingFileWriter::RemoveLeftOvers(folder.Path());
    EXPECT_EQ(FileNames(folder.Path()), names);
    other.End();
    ReplacingFileWriter::RemoveLeftOvers(folder.Path());
    EXPECT_TRUE(FileNames(folder.Path()).empty());
}

// The temporary files do not lengthen the name: every name the file system takes can be saved.
TEST_F(TargetSave, NamesUpToTheFileSystemsLimitCanBeSaved) {
    // The last length, 255, is the usual limit for one file name. A temporary name made by adding
    // to the target's name would go past it.
    for (const std::size_t length : {100u, 238u, 239u, 250u, 255u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        // The ending takes 4 of the characters, so 255 gives 251 letters and ".dnl". The log's
        // name has the same length, as its ending is also 4 long.
        const std::string name = std::string(length - 4, 'n') + ".dnl";
        const TargetSaveResult result = Save(folder / name);
        ASSERT_TRUE(result.ok) << result.message;
        const std::string log = std::string(length - 4, 'n') + ".log";
        EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{name, log}));
    }
}

// Saving over the source file, by whatever path, would destroy what is being converted.
TEST_F(TargetSave, TheSourceFileItselfIsRefusedByAnyPath) {
    TempFolder folder;
    folder.Write("src.dnl", "source");
    folder.Write("t.log", "source named like a log");
    std::filesystem::create_directory(folder / "sub");
    // Symbolic links need a privilege on Windows that a test program does not have (and Wine
    // does not make them): there the case is left out.
    std::error_code symlinkError;
    // The form with an error code does not throw, so the test can go on without the link and drop
    // that case.
    std::filesystem::create_symlink(folder / "src.dnl", folder / "link.dnl", symlinkError);
#ifndef _WIN32
    ASSERT_FALSE(symlinkError) << symlinkError.message();
#endif
    std::filesystem::create_hard_link(folder / "src.dnl", folder / "hard.dnl");
    // Different paths to one file. Comparing path texts would catch just the first case; a hard
    // link does not even resolve to another path, so the files themselves have to be compared.
    struct Case {
        const char* name;
        std::filesystem::path source;
        std::filesystem::path target;
        std::filesystem::path named;  // the path the message names
    } cases[] = {
        {"same path", folder / "src.dnl", folder / "src.dnl", folder / "src.dnl"},
        {"other spelling", folder / "src.dnl", folder / "sub/../src.dnl",
         folder / "sub/../src.dnl"},
        {"symbolic link", folder / "src.dnl", folder / "link.dnl", folder / "link.dnl"},
        {"hard link", folder / "src.dnl", folder / "hard.dnl", folder / "hard.dnl"},
        {"hard link as source", folder / "hard.dnl", folder / "src.dnl", folder / "src.dnl"},
        {"log over the source", folder / "t.log", folder / "t.dnl", folder / "t.log"},
    };
    const auto before = FileNames(folder.Path());
    for (const Case& c : cases) {
        if (symlinkError && c.target == folder / "link.dnl") continue;
        SCOPED_TRACE(c.name);
        sink_.entries.clear();
        request_.sourceFile = c.source.string();
        const TargetSaveResult result = Save(c.target);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(sink_.entries.size(), 1u);
        EXPECT_EQ(sink_.entries[0].number, 1300);
        // The message names the path as the user gave it, not the resolved one. In the log case it
        // names the log, because the target t.dnl itself would be free.
        EXPECT_EQ(sink_.entries[0].value, c.named.string());
        EXPECT_EQ(ReadBytes(folder / "src.dnl"), "source");
        EXPECT_EQ(ReadBytes(folder / "t.log"), "source named like a log");
        // The refusal comes before anything is written: the listing is the same as before the
        // first case.
        EXPECT_EQ(FileNames(folder.Path()), before);
    }
    // Another file is saved as usual.
    request_.sourceFile = (folder / "src.dnl").string();
    EXPECT_TRUE(Save(folder / "other.dnl").ok);
}

}  // namespace
}  // namespace paramorph

// End-to-end runs of the built paramorph-cli on an installation made from fixture/: target
// files, logs, standard output and error, exit statuses. The expected files live in
// expected/; running the tests with PARAMORPH_UPDATE_EXPECTED=1 rewrites them from the
// actual output (review the difference before committing it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "DescriptionSource.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Each test gets its own temporary folder with a small installation: the sources and the registry
// are copied from the fixture, the description files are generated from text listings, and out is
// an empty folder for targets. Run starts the program on that folder, so the messages can be
// compared with the relative names the test passed. Short output is compared in the test itself,
// long output through ExpectFile and ExpectBytes. SetUp has to finish before the first Run, which
// relies on registry.reg being there. Several runs within one test share the folder, so files left
// by an earlier run are still there for the next one.
class CliEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path fixture = PARAMORPH_CLI_FIXTURE_DIR;
        // copy_file throws when a fixture file is missing, which fails the test before its body
        // runs. The batch test needs missing.dnl to be absent, so no file of that name may be
        // added here.
        for (const char* file :
             {"registry.reg", "motor.dnl", "pump.dnl", "vector.dnl", "empty.dnl"}) {
            fs::copy_file(fixture / file, dir_ / file);
        }
        // The choice of versions matters: the source device has 012 only, the target device 010
        // and 012. The refusal messages list exactly these as "installed: 1.2" and "installed:
        // 1.0, 1.2", and 011 has to stay absent for the test that asks for it.
        Generate("krst_012.txt", "tessaro/sys/device/Krst");
        Generate("kr4s_010.txt", "tessaro/sys/device/Kr4s");
        Generate("kr4s_012.txt", "tessaro/sys/device/Kr4s");
        fs::create_directories(dir_ / "out");
    }

    // ASSERT_TRUE needs a function returning void and leaves only this function, so SetUp still
    // goes on to the next call. The recorded fatal failure then makes googletest skip the test
    // body.
    void Generate(const char* source, const char* folder) {
        std::string error;
        const fs::path file = fs::path(PARAMORPH_CLI_FIXTURE_DIR) / source;
        ASSERT_TRUE(
            descgen::GenerateDescriptionFiles(ReadBytes(file), file.string(), dir_ / folder, error))
            << error;
    }

    RunResult Run(const std::vector<std::string>& args,
                  std::map<std::string, std::string> environment = {}) {
        // try_emplace adds the entry only when the key is absent, so a test that passes its own
        // PARAMORPH_REGISTRY keeps it. A plain assignment would overwrite it and defeat the
        // registry tests.
        environment.try_emplace("PARAMORPH_REGISTRY", "registry.reg");
        return RunCliIn(dir_.Path(), args, environment);
    }
    // The first name is relative to the run folder, the second names the stored file. They are
    // separate because several tests share one stored file: motor.dnl serves both the plain batch
    // and the batch with refused sources, so both runs must produce the same text, also when the
    // stored files are rewritten.
    void ExpectFile(const std::string& relative, const std::string& expectedName) {
        ExpectBytes(PortableLog(ReadBytes(dir_ / relative)), expectedName);
    }

    // Used to show that a refused run left no target. A file from an earlier run in the same test
    // would count as well, so the path asked for must be one that no successful run of that test
    // writes.
    bool Exists(const std::string& relative) const { return fs::exists(dir_ / relative); }

    // googletest builds a new fixture object for each test, so no test sees the files of another.
    TempDir dir_;
};

TEST_F(CliEndToEnd, ConvertsABatchIntoAnOutputFolder) {
    const RunResult run = Run({"convert", "--output-dir", "out", "motor.dnl", "pump.dnl"});
    // Values that need attention do not raise the status: this run reports an unexpected parameter
    // and many open values and still ends with 0. Only a source that is not converted gives 1.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "motor.dnl -> out/motor.dnl\npump.dnl -> out/pump.dnl\n");
    // The source names a parameter the description lacks: reported, and the file is still done.
    // Then one warning per target value that needs attention.
    EXPECT_EQ(run.err,
              "motor.dnl, line 17: DNL file read contains unexpected PNO = 999.0 !\n"
              "motor.dnl: Warning: P702.0 = Setting on KR4 not possible (Function DI2): rule "
              "message instead of a value\n"
              "motor.dnl: Warning: P703.0 = Illegal Setting of KR3-Parameter P53 (Function DI3): "
              "rule message instead of a value\n"
              "motor.dnl: Warning: P1200.0 (Flying restart): waiting for a decision\n"
              "motor.dnl: Warning: P2000.0 (Reference speed): waiting for a decision\n"
              "motor.dnl: Warning: P2000.1 (Reference speed): waiting for a decision\n"
              "motor.dnl: Warning: P2000.2 (Reference speed): waiting for a decision\n"
              "pump.dnl gives no value for 4 of the parameters of its description; what depends on "
              "them waits "
              "for a decision: P4.0, P9.0, P52.0, P53.0\n"
              "pump.dnl: Warning: P702.0 (Function DI2): source value could not be read\n"
              "pump.dnl: Warning: P703.0 (Function DI3): source value could not be read\n"
              "pump.dnl: Warning: P1130.0 (Initial rounding up): source value could not be read\n"
              "pump.dnl: Warning: P1200.0 (Flying restart): waiting for a decision\n"
              "pump.dnl: Warning: P2000.0 (Reference speed): waiting for a decision\n"
              "pump.dnl: Warning: P2000.1 (Reference speed): waiting for a decision\n"
              "pump.dnl: Warning: P2000.2 (Reference speed): waiting for a decision\n");
    ExpectFile("out/motor.dnl", "motor.dnl");
    // The log lies beside its target and takes the target's name with another extension:
    // out/motor.dnl gives out/motor.log.
    ExpectFile("out/motor.log", "motor.log");
    ExpectFile("out/pump.dnl", "pump.dnl");
    ExpectFile("out/pump.log", "pump.log");
}

TEST_F(CliEndToEnd, GermanWithDefaultsForWhatTheConversionLeftOpen) {
    const RunResult run =
        Run({"convert", "--language", "deu", "--defaults", "-o", "motor4.dnl", "motor.dnl"});
    // Compared with the plain run of motor.dnl, the four lines for P1200.0 and P2000.0 to P2000.2
    // are gone, because --defaults fills values that wait for a decision. The two rule messages
    // are still reported, so the option does not settle those.
    EXPECT_EQ(run.status, 0) << run.err;
    // The warnings speak the interface language; the rule messages stay as the rules wrote them.
    EXPECT_EQ(run.err,
              "motor.dnl, Zeile 17: Gelesene DNL-Datei enthaelt unerwartete PNR = 999.0 !\n"
              "motor.dnl: Warnung: P702.0 = Setting on KR4 not possible (Funktion DE2): "
              "Regelmeldung statt eines Wertes\n"
              "motor.dnl: Warnung: P703.0 = Illegal Setting of KR3-Parameter P53 (Funktion DE3): "
              "Regelmeldung statt eines Wertes\n");
    ExpectFile("motor4.dnl", "motor4-deu-defaults.dnl");
    // The log follows the name given with -o, not the name of the source.
    ExpectFile("motor4.log", "motor4-deu-defaults.log");
}

TEST_F(CliEndToEnd, DefaultsOnlyWithJsonSummary) {
    const RunResult run =
        Run({"convert", "--defaults-only", "--json", "--target-version", "010", "pump.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Nothing was converted: every source value that differs from its default is lost. The
    // file has no lines for four parameters of its description.
    EXPECT_EQ(
        run.err,
        "pump.dnl gives no value for 4 of the parameters of its description; what depends on them "
        "waits for a decision: P4.0, P9.0, P52.0, P53.0\n"
        "pump.dnl: Not carried over: P1.0 = 3 (Default: 0) Control mode\n"
        "pump.dnl: Not carried over: P2.0 = 2.00 (Default: 10.00) Ramp-up time\n"
        "pump.dnl: Not carried over: P3.0 = 8.5 (Default: 10.0) Ramp-down time\n"
        "pump.dnl: Not carried over: P51.0 = 0 (Default: 1) Function DI1\n");
    // With --json the summary takes the place of the "source -> target" lines on standard output.
    // It is compared as printed, without the PortableLog step that ExpectFile applies.
    ExpectBytes(run.out, "pump-defaults.json");
    // Without -o or --output-dir the target lies beside its source.
    ExpectFile("pump_kr4.dnl", "pump_kr4.dnl");
    // The default name adds _kr4 to the source's stem, for the target and the log alike: pump.dnl
    // gives pump_kr4.dnl and pump_kr4.log.
    ExpectFile("pump_kr4.log", "pump_kr4.log");
}

TEST_F(CliEndToEnd, JsonNamesWhatNeedsAttention) {
    const RunResult run =
        Run({"convert", "--json", "--language", "fra", "--output-dir", "out", "motor.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The run is in French, so text in the summary that follows the interface language is checked
    // in a second language beside the English one of the pump summary.
    ExpectBytes(run.out, "motor-fra.json");
}

TEST_F(CliEndToEnd, RefusedSourcesDoNotStopTheOthers) {
    const RunResult run = Run(
        {"convert", "--output-dir", "out", "vector.dnl", "empty.dnl", "missing.dnl", "motor.dnl"});
    // One refused source is enough for status 1, even though motor.dnl is converted after the
    // three refusals.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "motor.dnl -> out/motor.dnl\n");
    // Messages come in the order of the arguments, and the block for motor.dnl is the same as in a
    // run without refused neighbours, so a refusal leaves nothing behind that changes later
    // sources.
    EXPECT_EQ(run.err,
              "vector.dnl: Conversion for KORVEL-Vector not possible with this version (will "
              "follow later)!\n"
              "empty.dnl: KORVEL 3 parameter file empty.dnl is empty!\n"
              "missing.dnl: Can't open filemissing.dnl: No such file or directory\n"
              "motor.dnl, line 17: DNL file read contains unexpected PNO = 999.0 !\n"
              "motor.dnl: Warning: P702.0 = Setting on KR4 not possible (Function DI2): rule "
              "message instead of a value\n"
              "motor.dnl: Warning: P703.0 = Illegal Setting of KR3-Parameter P53 (Function DI3): "
              "rule message instead of a value\n"
              "motor.dnl: Warning: P1200.0 (Flying restart): waiting for a decision\n"
              "motor.dnl: Warning: P2000.0 (Reference speed): waiting for a decision\n"
              "motor.dnl: Warning: P2000.1 (Reference speed): waiting for a decision\n"
              "motor.dnl: Warning: P2000.2 (Reference speed): waiting for a decision\n");
    EXPECT_FALSE(Exists("out/vector.dnl"));
    EXPECT_FALSE(Exists("out/empty.dnl"));
    ExpectFile("out/motor.dnl", "motor.dnl");
}

TEST_F(CliEndToEnd, NeverWritesOverASource) {
    // Into the sources' own folder: each target would be its source.
    RunResult run = Run({"convert", "--output-dir", ".", "pump.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "pump.dnl: the target file ./pump.dnl would replace this source file; the source is not "
        "converted.\n");
    // The comparison is with the fixture's original, not with a copy made in the run folder, so a
    // change to the source at any point before this line would show.
    EXPECT_EQ(ReadBytes(dir_ / "pump.dnl"),
              ReadBytes(fs::path(PARAMORPH_CLI_FIXTURE_DIR) / "pump.dnl"));

    // The same file by another spelling.
    run = Run({"convert", "-o", "out/../pump.dnl", "pump.dnl"});
    // out exists, so out/../pump.dnl leads back to the source although the two texts differ.
    // Comparing the names as strings would miss it.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("would replace this source file"), std::string::npos) << run.err;
#ifdef _WIN32
    // Windows ignores case in file names: PUMP.DNL is pump.dnl.
    run = Run({"convert", "-o", "out/../PUMP.DNL", "pump.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("would replace this source file"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "pump.dnl"),
              ReadBytes(fs::path(PARAMORPH_CLI_FIXTURE_DIR) / "pump.dnl"));
#endif

    // The target of one source is another source of the batch.
    WriteBytes(dir_ / "pump_kr4.dnl", ReadBytes(dir_ / "pump.dnl"));
    // Default naming sends pump.dnl to pump_kr4.dnl, which is the second argument and has not been
    // reached yet. The check therefore has to know all sources of the batch before the first
    // target is written. The second source goes to pump_kr4_kr4.dnl and is converted normally.
    run = Run({"convert", "pump.dnl", "pump_kr4.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "pump_kr4.dnl -> pump_kr4_kr4.dnl\n");
    EXPECT_EQ(
        run.err,
        "pump.dnl: the target file pump_kr4.dnl would replace the source file pump_kr4.dnl; the "
        "source is not converted.\n"
        "pump_kr4.dnl gives no value for 4 of the parameters of its description; what depends on "
        "them waits for a decision: P4.0, P9.0, P52.0, P53.0\n"
        "pump_kr4.dnl: Warning: P702.0 (Function DI2): source value could not be read\n"
        "pump_kr4.dnl: Warning: P703.0 (Function DI3): source value could not be read\n"
        "pump_kr4.dnl: Warning: P1130.0 (Initial rounding up): source value could not be "
        "read\n"
        "pump_kr4.dnl: Warning: P1200.0 (Flying restart): waiting for a decision\n"
        "pump_kr4.dnl: Warning: P2000.0 (Reference speed): waiting for a decision\n"
        "pump_kr4.dnl: Warning: P2000.1 (Reference speed): waiting for a decision\n"
        "pump_kr4.dnl: Warning: P2000.2 (Reference speed): waiting for a decision\n");
    // pump_kr4.dnl was made as a copy of pump.dnl, so equality shows that the refused conversion
    // did not replace it.
    EXPECT_EQ(ReadBytes(dir_ / "pump_kr4.dnl"), ReadBytes(dir_ / "pump.dnl"));

    // Two sources of the same name from different folders into one folder.
    fs::create_directories(dir_ / "second");
    fs::copy_file(dir_ / "pump.dnl", dir_ / "second/pump.dnl");
    // Both sources lead to out/pump.dnl. The first one in the batch gets the name and the second
    // is refused, instead of the later result silently replacing the earlier.
    run = Run({"convert", "--output-dir", "out", "pump.dnl", "second/pump.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "pump.dnl -> out/pump.dnl\n");
    EXPECT_NE(run.err.find("second/pump.dnl: the file "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is already written for pump.dnl"), std::string::npos) << run.err;

    // The refusals in the interface language.
    run = Run({"convert", "--language", "deu", "--output-dir", ".", "pump.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "pump.dnl: die Zieldatei ./pump.dnl würde diese Quelldatei ersetzen; die Quelldatei "
              "wird nicht konvertiert.\n");
    run =
        Run({"convert", "--language", "ita", "--output-dir", "out", "pump.dnl", "second/pump.dnl"});
    // out/pump.dnl already exists from the run further up, yet the refusal names pump.dnl as its
    // cause: what counts is the target written in this batch, not a file found on disk.
    EXPECT_NE(run.err.find("second/pump.dnl: il file "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" viene già scritto per pump.dnl; il file di origine non viene "
                           "convertito.\n"),
              std::string::npos)
        << run.err;
}

TEST_F(CliEndToEnd, VersionNotInstalledRefusesTheSource) {
    RunResult run = Run({"convert", "--target-version", "011", "-o", "out/m.dnl", "motor.dnl"});
    EXPECT_EQ(run.status, 1);
    // The temporary folder differs from run to run, so the expected text is put together here,
    // with the separators brought to the form the message uses.
    const std::string folder = PortableSeparators((dir_ / "tessaro/sys/device/Kr4s").string());
    EXPECT_EQ(run.err,
              "motor.dnl, line 17: DNL file read contains unexpected PNO = 999.0 !\n"
              "motor.dnl: KORVEL 4 Standard version 1.1 is not installed in " +
                  folder + " (installed: 1.0, 1.2).\n");
    EXPECT_FALSE(Exists("out/m.dnl"));

    run = Run({"convert", "--source-version", "010", "-o", "out/p.dnl", "pump.dnl"});
    EXPECT_EQ(run.status, 1);
    // A missing source version is noticed earlier. The note about the four parameters without a
    // value, which other conversions of pump.dnl print, does not appear.
    EXPECT_EQ(run.err, "pump.dnl: KORVEL 3 version 1.0 is not installed in " +
                           PortableSeparators((dir_ / "tessaro/sys/device/Krst").string()) +
                           " (installed: 1.2).\n");
    EXPECT_FALSE(Exists("out/p.dnl"));
}

TEST_F(CliEndToEnd, RegistryTrouble) {
    // Named by the option and missing.
    RunResult run = Run({"convert", "--registry", "none.reg", "pump.dnl"});
    // Run has still set PARAMORPH_REGISTRY to the working registry.reg. The failure shows that the
    // option wins over the variable and that the program does not fall back to it.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "Cannot read the registry file none.reg: it does not exist. Point the program at an "
        "installation with --registry FILE or the environment variable PARAMORPH_REGISTRY.\n");

    // Malformed: file and line.
    WriteBytes(dir_ / "bad.reg",
               "Windows Registry Editor Version 5.00\r\n\r\n\"InstallDir\"=\"x\"\r\n");
    run = Run({"convert", "pump.dnl"}, {{"PARAMORPH_REGISTRY", "bad.reg"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Registry file bad.reg, line 3: a value comes before the first key.\n");

    // No tool: message 51, always German.
    WriteBytes(dir_ / "empty.reg", "Windows Registry Editor Version 5.00\r\n");
    run = Run({"convert", "--registry", "empty.reg", "--language", "eng", "pump.dnl"});
    // The header alone makes a readable registry file, so the run gets past reading it and fails
    // only when it looks for an installation.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich! (empty.reg) Geben "
        "Sie eine Installation mit --registry DATEI oder mit der Umgebungsvariablen "
        "PARAMORPH_REGISTRY an.\n");
    // This one check covers the three failed runs above, since each of them would have written
    // pump_kr4.dnl.
    EXPECT_FALSE(Exists("pump_kr4.dnl"));

    // Without option and variable the user's configuration folder is read (on Windows the
    // system's registry, which in the tests' Wine prefix names no tool; the test of the
    // registry under Wine reads installed keys).
    fs::create_directories(dir_ / "config/paramorph");
    fs::copy_file(dir_ / "registry.reg", dir_ / "config/paramorph/registry.reg");
#ifdef _WIN32
    // The empty entry has to be passed: without it Run would fill in registry.reg and the system's
    // registry would not be consulted.
    run = Run({"convert", "-o", "out/p.dnl", "pump.dnl"}, {{"PARAMORPH_REGISTRY", ""}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich! "
                           "(HKEY_LOCAL_MACHINE)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists("out/p.dnl"));
#else
    // Relative paths are taken from the registry file's folder: give it the installation.
    fs::create_directory_symlink(dir_ / "tessaro", dir_ / "config/paramorph/tessaro");
    run = Run({"convert", "-o", "out/p.dnl", "pump.dnl"}, {{"PARAMORPH_REGISTRY", ""}});
    EXPECT_EQ(run.status, 0) << run.err;
    // The stored file is the one from the first test, so an installation found through the
    // configuration folder must give the same target as one named by the variable.
    ExpectFile("out/p.dnl", "pump.dnl");
#endif
}

TEST_F(CliEndToEnd, UsageErrorsExitWith2AndTouchNothing) {
    // The output folder nowhere does not exist. That counts as a usage error with status 2, and
    // the folder is not created for the user.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"convert"},
                                               {"convert", "--language", "pt", "pump.dnl"},
                                               {"convert", "-o", "a", "pump.dnl", "motor.dnl"},
                                               {"convert", "--output-dir", "nowhere", "pump.dnl"},
                                               {"convert", "--bogus", "pump.dnl"}}) {
        const RunResult run = Run(args);
        // Status 2 means that the command line itself is wrong, while 1 means that a source or the
        // installation was refused. Scripts can tell the two apart.
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Try 'paramorph-cli --help'"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(Exists("pump_kr4.dnl"));
}

TEST_F(CliEndToEnd, HelpAndVersion) {
    RunResult run = Run({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("paramorph-cli ") + PARAMORPH_PROJECT_VERSION + "\n");
    run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: paramorph-cli convert [OPTIONS] SOURCE.dnl..."),
              std::string::npos);
    // Help that was asked for goes to standard output alone, unlike the hint after a usage error,
    // which goes to standard error.
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace paramorph

// Reading the command line of paramorph-cli.

#include <gtest/gtest.h>

#include "cli/CliOptions.h"

namespace paramorph::cli {
namespace {

// Argument lists go straight into ParseCliOptions, without the program's name in front and without
// starting the program. Parse hands back the options, or nothing together with the reason, and on
// each call checks that exactly one of the two is present. The tests of valid lines then compare
// single fields, while the tables of refused lines look for a typical piece of the reason. The
// help text is searched separately, so that an option cannot be read but left undescribed.
std::optional<CliOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    ParsedOptions<CliOptions> parsed = ParseCliOptions(args);
    // A usage error, and only a usage error, comes with its reason.
    EXPECT_EQ(parsed.options.has_value(), parsed.error.empty()) << parsed.error;
    if (errorOut) *errorOut = parsed.error;
    return parsed.options;
}

TEST(CliOptions, EveryOptionInBothSpellings) {
    auto options =
        Parse({"convert", "-o", "t.dnl", "--registry=r.reg", "--language", "FRA",
               "--source-version=012", "--target-version", "100", "--defaults", "--json", "a.dnl"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->command, CliCommand::Convert);
    EXPECT_EQ(options->sources, std::vector<std::string>{"a.dnl"});
    EXPECT_EQ(options->output, "t.dnl");
    EXPECT_EQ(options->registry, "r.reg");
    // The language was given as FRA and comes back in lower case, so later code needs to compare
    // one spelling only.
    EXPECT_EQ(options->language, "fra");
    // Versions stay text. As a number, 012 would lose its leading zero.
    EXPECT_EQ(options->sourceVersion, "012");
    EXPECT_EQ(options->targetVersion, "100");
    EXPECT_TRUE(options->defaults);
    EXPECT_FALSE(options->defaultsOnly);
    EXPECT_TRUE(options->json);

    options = Parse(
        {"convert", "a.dnl", "--output-dir", "out", "b.dnl", "--defaults-only", "--", "-odd.dnl"});
    ASSERT_TRUE(options);
    // Sources may stand between options and keep their order. After "--" everything is a source,
    // so -odd.dnl is accepted despite its dash.
    EXPECT_EQ(options->sources, (std::vector<std::string>{"a.dnl", "b.dnl", "-odd.dnl"}));
    EXPECT_EQ(options->outputDir, "out");
    EXPECT_TRUE(options->defaultsOnly);
}

TEST(CliOptions, HelpAndVersion) {
    EXPECT_EQ(Parse({"--help"})->command, CliCommand::Help);
    EXPECT_EQ(Parse({"-h"})->command, CliCommand::Help);
    // A convert without a source is otherwise an error, so the request for help has to win over
    // that check.
    EXPECT_EQ(Parse({"convert", "--help"})->command, CliCommand::Help);
    EXPECT_EQ(Parse({"--version"})->command, CliCommand::Version);
}

TEST(CliOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the message is enough. The three entries with "needs three digits" differ in
        // kind: 12 is too short, 1.2 has three characters but not three digits, and ../x fails on
        // both counts, so testing the length alone would not do.
        const char* error;
    } cases[] = {
        {{}, "missing command"},
        {{"translate", "a.dnl"}, "unknown command 'translate'"},
        {{"convert"}, "no source file given"},
        {{"convert", "a.dnl", "b.dnl", "-o", "t.dnl"}, "-o takes one source only"},
        {{"convert", "a.dnl", "-o", "t.dnl", "--output-dir", "d"},
         "-o and --output-dir cannot be used together"},
        {{"convert", "a.dnl", "--defaults", "--defaults-only"},
         "--defaults and --defaults-only cannot be used"},
        {{"convert", "a.dnl", "--language", "pt"}, "unknown language 'pt'"},
        {{"convert", "a.dnl", "--target-version", "12"}, "needs three digits"},
        {{"convert", "a.dnl", "--source-version", "1.2"}, "needs three digits"},
        {{"convert", "a.dnl", "--target-version", "../x"}, "needs three digits"},
        {{"convert", "a.dnl", "-o"}, "option -o needs a value"},
        {{"convert", "a.dnl", "--output="}, "option --output needs a value"},
        {{"convert", "a.dnl", "--json=yes"}, "option --json takes no value"},
        {{"convert", "a.dnl", "--registry", "a", "--registry", "b"},
         "option --registry is given twice"},
        {{"convert", "a.dnl", "--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Parse also checks that a reason came with the refusal, so an empty message fails even
        // before the search below.
        EXPECT_FALSE(Parse(c.args, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(CliOptions, HelpDescribesEveryOption) {
    const std::string help = HelpText();
    // The space after "--defaults " is needed: without it the entry would be satisfied by
    // --defaults-only, and a missing description of --defaults would go unnoticed.
    for (const char* option :
         {"convert", "-o, --output", "--output-dir", "--registry", "--language", "--source-version",
          "--target-version", "--defaults ", "--defaults-only", "--json", "--help", "--version",
          "PARAMORPH_REGISTRY", "SOURCE_DATE_EPOCH", "Exit status"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// --decisions FILE: a file of convert, refused where no conversion takes place.
TEST(CliOptions, DecisionsFile) {
    auto options = Parse({"convert", "--decisions=d.json", "--defaults", "a.dnl"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->decisions, "d.json");
    // An option that was not given has no value at all, which keeps it distinct from one given
    // with some text.
    EXPECT_FALSE(Parse({"convert", "a.dnl"})->decisions.has_value());
    EXPECT_NE(HelpText().find("--decisions FILE"), std::string::npos);
    // The last entry uses check, a command that exists but does not take this option. The message
    // must name the command, not call the option unknown.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"convert", "a.dnl", "--decisions"}, "option --decisions needs a value"},
        {{"convert", "a.dnl", "--decisions", "d.json", "--defaults-only"},
         "--decisions and --defaults-only cannot be used together"},
        {{"check", "a.dnl", "--decisions", "d.json"},
         "option --decisions is not an option of check"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace paramorph::cli

// The catalogue's rows declare what each rule reads; the rest of the program (which source
// values a conversion does not carry over) relies on them, so they must match what the rules
// really look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ConvertFixture.h"

namespace paramorph::testing {
namespace {

TEST(CatalogueDeclarations, EveryRuleReadsExactlyWhatItsRowDeclares) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    const std::vector<CConvert::RuleDeclaration> declarations = CConvert::Declarations();
    ASSERT_EQ(declarations.size(), 84u);
    std::set<int> targets;
    for (const CConvert::RuleDeclaration& rule : declarations) {
        SCOPED_TRACE("rule " + std::to_string(rule.rule) + " P" + std::to_string(rule.target));
        targets.insert(rule.target);
        const std::vector<int> looked = f.SourceList(rule.target);
        const std::set<int> lookedUp(looked.begin(), looked.end());
        const std::set<int> declared(rule.reads.begin(), rule.reads.end());
        EXPECT_EQ(lookedUp, declared);
    }
    EXPECT_EQ(targets.size(), 84u);  // each rule its own target
}

TEST(CatalogueDeclarations, ReadSourcesAreSortedAndUnique) {
    const std::vector<int> read = CConvert::SourcesReadByRules();
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
    EXPECT_EQ(std::adjacent_find(read.begin(), read.end()), read.end());
    EXPECT_EQ(std::count(read.begin(), read.end(), 0), 0);
}

}  // namespace
}  // namespace paramorph::testing

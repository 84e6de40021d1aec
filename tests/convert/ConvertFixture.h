#pragma once

// In-memory source and target parameter sets for the conversion tests: one line per parameter.
//
//   ConvertFixture f;
//   f.Source(6, "2");                          // P6 = 2, integer (default text "0")
//   f.Source(922, "3.05", "0.00");             // P922 = 3.05, two decimals (from the default)
//   f.Source(61, "722:0", "0:0");              // text (a default with ":" makes it a text)
//   f.Target({.number = 1000});                // P1000, integer, limits 0..65535, default 0
//   f.Target({.number = 758, .decimals = 2});  // decimal number with two decimals
//   f.Target({.number = 731, .format = TargetFormat::Text, .def = "0"});
//   f.Target({.number = 1120, .indices = 3});  // indexed: 1120.0, 1120.1, 1120.2
//   f.Run();                                   // ConvertKR4S
//   EXPECT_EQ(f.SValue(1000), "23");           // the value text, as the DNL file sees it
//   EXPECT_EQ(f.Status(1000), ParTypeConverted);
//
// A source or target number may be added once; a second Source()/Target() of the same number
// replaces nothing (the set refuses the duplicate key) and fails the test.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CConvert.h"
#include "model/ParameterSet.h"

namespace paramorph::testing {

enum class TargetFormat {
    Integer,  // description type 3: format code 1
    Decimal,  // description type 8 with `decimals` decimals
    Text,     // description type 7: format code 7 (connector/binector values)
    Enum,     // description type 6, ParType2 1: format code 1
    Bits,     // description type 35, ParType2 2: format code 8
};

struct TargetSpec {
    int number = 0;
    TargetFormat format = TargetFormat::Integer;
    int decimals = 0;  // TargetFormat::Decimal only (1 to 5); any value > 0 selects Decimal
    std::string lower = "0";
    std::string upper = "65535";
    std::string def = "0";
    bool readOnly = false;
    int indices = 0;  // 0: not indexed; n: indexed with the records .0 to .(n-1)
    bool binectorIn = false;
    bool connectorIn = false;
    std::string value =
        "";  // loaded value text (written through SValue after the default); "" = none
};

class ConvertFixture {
public:
    ColKR3Set kr3;
    ColKR4Set kr4;

    // Source P<number>.<index> with the value text; the default text fixes the format
    // ("0" integer, "0.00" two decimals, "0:0" text).
    CParameterKR3& Source(int number, std::string_view value, std::string_view defaultText = "0",
                          int index = 0);
    // Target record(s) as described; returns the index-0 record.
    CParameterKR4& Target(const TargetSpec& spec);
    // Several plain integer targets at once.
    void Targets(std::initializer_list<int> numbers);

    CParameterKR3& K3(int number, int index = 0) const;  // fails the test when absent
    CParameterKR4& K4(int number, int index = 0) const;  // fails the test when absent
    const std::string& SValue(int number, int index = 0) const {
        return K4(number, index).SValue();
    }
    int Status(int number, int index = 0) const { return K4(number, index).loginfo().ParType(); }
    bool Waiting(int number, int index = 0) const { return K4(number, index).UserInputRequested(); }
    // Numbers of the entries of the target's lists, in order.
    std::vector<int> SourceList(int number, int index = 0) const;
    std::vector<int> LinkList(int number, int index = 0) const;

    // ConvertKR4S (or ConvertKR4V) over the two sets.
    void Run();
    void RunVector();
};

// Every source and target the catalogue of 84 rules reads or writes, with formats as the
// generation-4 description gives them, so that the whole catalogue runs. Source values are
// neutral settings that every rule converts without a message; tests overwrite what they need
// through K3(n).SetSValue(...). The numbers in withoutSources / withoutTargets are left out.
void AddFullCatalogue(ConvertFixture& f, const std::vector<int>& withoutSources = {},
                      const std::vector<int>& withoutTargets = {});

}  // namespace paramorph::testing

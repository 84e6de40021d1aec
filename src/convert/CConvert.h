#pragma once

// CConvert: runs the catalogue of 84 conversion rules over a generation-3 (source) parameter
// set and a freshly loaded generation-4 (target) parameter set, then carries the index-0
// results over to the other indices (PropagateIndices).
//
// How a rule is written
// ---------------------
// Every rule is one private member function named after its target ("ConvertP1000"), and it
// reads like its row of the catalogue:
//
//   void CConvert::ConvertP1135() {
//     auto r = Begin(1135, ParTypeConverted, {}, {1121});   // target, status, KR3 sources, links
//     r.Write(Float(r.Linked(1121).Number() / 2));
//   }
//
// Begin() does the common steps of every rule, in this order:
//   1. looks up every KR3 source under "<n>.0" in ColKR3, the own target and every linked
//      target under "<n>.0" in ColKR4 (KR4 numbers without leading zeros); a missing key
//      ends the rule here, before anything has changed;
//   2. takes the target's loginfo;
//   3. sets the target's UserInputRequested to false;
//   4. sets loginfo.ParType to the given status;
//   5. appends the sources to ColKR3Objects and the links to ColKR4Objects, in the order given
//      (appended, never cleared).
// The few rules that do these steps differently pass a Steps value:
//   Steps::InputRequestLater  (ConvertP1000) status and lists now, UserInputRequested untouched;
//                             the rule calls r.ClearInputRequest() after it has written.
//   Steps::StatusLater        (ConvertP0640, ConvertP0350) UserInputRequested and lists now; the
//                             rule calls r.SetStatus(...) after writing.
// ConvertP0005's fall-back calls r.RequestInputAgain() (UserInputRequested true, status 0).
//
// Bad source values: a source record whose value could not be read (BadValue) gives nothing to
// convert. Reading it through r.P(n) or r.Copy(n) leaves the target waiting for the user
// (status 0, UserInputRequested true, value untouched) and ends the rule; the source stays in
// ColKR3Objects (step 5), so the reason can be told from the record. A linked target that was
// left waiting this way does the same to the rule that reads it through r.Linked(n), and its
// bad sources are added to this target's ColKR3Objects. Sources a branch does not read do not
// matter.
//
// Deciding: r.P(n) is the value of KR3 source Pn, r.Linked(n) the value of linked target n,
// both as a RuleValue. Compare with plain numbers: r.P(910) > 4, r.P(7) == 1, r.P(9).In({0, 1}),
// r.P(51).Between(0, 8), r.Linked(731).IsText("52:12"). A numeric comparison counts an empty
// value as 0 and a text that reads as a number ("1", "2.5") as that number; any other text
// throws RuleFailure, which ends the rule (the driver contains it). Test the cases in the
// order of the rule's table with if / else if, so later rows are not evaluated. Within ONE row
// that names several comparisons, combine them with All(...) / Any(...): every comparison of
// the row is made (a text in any of them ends the rule), as the original evaluated them.
// Number() gives the value for arithmetic (same failures), Whole() the value rounded to the
// nearest whole number with a half going to the even neighbour. Divide(a, b) throws
// RuleFailure when b is 0.
//
// Writing: r.Write(v) writes the target's Value (the record formats it by its own format).
//   Int(n)     plain constants of a table                 -> 32-bit integer
//   Text("..") quoted values of a table ("722:0", "0")     -> text
//   Float(x)   results of divisions and multiplications   -> 64-bit float
//   Illegal(n) IllegalSettingText(n) as a text; NotPossible() NotPossibleText() as a text
//   r.Copy(n)  the value of source Pn unchanged (same kind: number, text or empty)
//   r.Default() the target's own default value
// A branch that writes nothing just returns.
//
// Rules that are all alike use one helper and become one line:
//   CopyRule(target, source)                          status 2, plain copy
//   CopyRuleUpTo(target, source, upper)               status 2, source > upper: Illegal(source)
//   CopyRuleWithin(target, source, lower, upper)      status 2, outside lower..upper: Illegal
//   CodeTableRule(target, source, {{code, result}..}) status 1, first equal code decides;
//                                                     otherwise Illegal(source). A result is an
//                                                     integer (1) or a quoted text ("0").
//
// Containment: the driver runs every rule in a try block; any exception (RuleFailure from a
// look-up, a comparison or a division, or anything a record throws) ends that rule only, and
// what it did before stays. Rules therefore never catch. A target that its rule marked
// converted or copied is left waiting for a decision (status 0, UserInputRequested) when the
// rule failed, or when it ended without giving the target a value: the status never claims a
// conversion that did not happen.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/ParValue.h"
#include "model/ParameterSet.h"

namespace paramorph {

class CConvert {
public:
    CConvert();  // Class_Initialize: fills CodeMapP0701 and SourceMapP0731

    // The two sets are borrowed, not owned; both must be set before a conversion runs.
    ColKR3Set* ColKR3() const { return colKR3_; }
    void SetColKR3(ColKR3Set* set) { colKR3_ = set; }
    ColKR4Set* ColKR4() const { return colKR4_; }
    void SetColKR4(ColKR4Set* set) { colKR4_ = set; }

    // Run the whole catalogue and PropagateIndices. The two differ in nothing but their name.
    // Never throw; without both sets they do nothing.
    void ConvertKR4S();
    void ConvertKR4V();

    // What one rule of the catalogue reads: its number (1 to 84, in running order), its target and
    // the generation-3 parameter numbers it looks up (index 0), as its row of the catalogue
    // declares them.
    struct RuleDeclaration {
        int rule = 0;
        int target = 0;  // the generation-4 parameter number it writes (index 0)
        std::vector<int> reads;
    };
    static std::vector<RuleDeclaration> Declarations();
    // Every generation-3 parameter number some rule reads, ascending, each once.
    static std::vector<int> SourcesReadByRules();

private:
    // ---------------------------------------------------------------------------------------
    // Shared rule helpers
    // ---------------------------------------------------------------------------------------

    // Ends the running rule; caught by the driver.
    struct RuleFailure {};

    // A source or target value as a rule compares and computes with it.
    class RuleValue {
    public:
        explicit RuleValue(const ParValue& value) : value_(&value) {}
        const ParValue& Value() const { return *value_; }
        // Empty: 0; number: itself; text reading as a number: that number; else RuleFailure.
        double Number() const;
        // Number() rounded to the nearest whole number, a half to the even neighbour.
        double Whole() const;
        bool operator==(double c) const { return Number() == c; }
        bool operator<(double c) const { return Number() < c; }
        bool operator>(double c) const { return Number() > c; }
        bool operator<=(double c) const { return Number() <= c; }
        bool operator>=(double c) const { return Number() >= c; }
        // Equal to one of the codes.
        bool In(std::initializer_list<double> codes) const;
        // lower <= value <= upper (both ends included).
        bool Between(double lower, double upper) const;
        // Comparison with a text constant: true only for a text value equal to it byte for byte.
        bool IsText(std::string_view text) const;

    private:
        const ParValue* value_;
    };

    enum class Steps { Standard, InputRequestLater, StatusLater };

    // One running rule: the looked-up records and the common steps (see the top of this file).
    class Rule {
    public:
        Rule(CConvert& engine, int target, int status, std::initializer_list<int> sources,
             std::initializer_list<int> links, Steps steps);

        RuleValue P(int kr3Number) const { return RuleValue(Source(kr3Number).Value()); }
        RuleValue Linked(int kr4Number) const { return RuleValue(Link(kr4Number).Value()); }
        CParameterKR3& Source(int kr3Number) const;
        CParameterKR4& Link(int kr4Number) const;
        CParameterKR4& Target() const { return *target_; }

        void Write(ParValue value) const;
        void Copy(int kr3Number) const { Write(Source(kr3Number).Value()); }
        const ParValue& Default() const { return target_->Default(); }

        void SetStatus(int status) const { target_->loginfo().SetParType(status); }
        void ClearInputRequest() const { target_->SetUserInputRequested(false); }
        // ConvertP0005's fall-back: the value waits for the user again.
        void RequestInputAgain() const;
        // The bad source records of a target left waiting for them; empty otherwise.
        static std::vector<CParameterKR3*> BadSourcesOf(const CParameterKR4& record);

    private:
        // The target waits for the user (status 0, UserInputRequested true, value untouched)
        // and the rule ends.
        [[noreturn]] void LeaveWaiting() const;

        // The looked-up records of a rule, kept in the rule itself: a rule names at most
        // kMaxLookups sources and as many linked targets, and a rule runs for every target of
        // every conversion, so no allocation for them.
        static constexpr std::size_t kMaxLookups = 8;
        template <class Record>
        struct Lookups {
            std::array<std::pair<int, Record*>, kMaxLookups> items{};
            std::size_t count = 0;
            const std::pair<int, Record*>* begin() const { return items.data(); }
            const std::pair<int, Record*>* end() const { return items.data() + count; }
        };

        CParameterKR4* target_ = nullptr;
        Lookups<CParameterKR3> sources_;
        Lookups<CParameterKR4> links_;
    };

    Rule Begin(int target, int status, std::initializer_list<int> sources,
               std::initializer_list<int> links = {}, Steps steps = Steps::Standard) {
        return Rule(*this, target, status, sources, links, steps);
    }

    // Every comparison is evaluated (arguments are evaluated before the call).
    template <class... B>
    static bool All(B... conditions) {
        return (true && ... && conditions);
    }
    template <class... B>
    static bool Any(B... conditions) {
        return (false || ... || conditions);
    }

    static ParValue Int(std::int32_t value) { return ParValue::Int32(value); }
    static ParValue Text(std::string text) { return ParValue::Text(std::move(text)); }
    static ParValue Float(double value) { return ParValue::Float64(value); }
    static ParValue Illegal(int kr3Number) { return Text(IllegalSettingText(kr3Number)); }
    static ParValue NotPossible() { return Text(NotPossibleText()); }
    // a / b; RuleFailure when b is 0.
    static double Divide(double a, double b);
    // Round to the nearest whole number, a half to the even neighbour.
    static double RoundHalfEven(double value);

    // A row of a code table: the code and the value it gives (an integer or a quoted text).
    struct CodeCase {
        CodeCase(double code, std::int32_t result) : code(code), result(Int(result)) {}
        CodeCase(double code, const char* text) : code(code), result(Text(text)) {}
        double code;
        ParValue result;
    };

    void CopyRule(int target, int source);
    void CopyRuleUpTo(int target, int source, double upper);
    void CopyRuleWithin(int target, int source, double lower, double upper);
    void CodeTableRule(int target, int source, std::initializer_list<CodeCase> cases);

    // Helpers of rules 1 to 42
    void HalfOfP4Rule(int target);                  // rules 5 to 8
    void CodeMapP0701Rule(int target, int source);  // rules 10 to 12
    void SignedValueRule(int target, int valueSource, int signSource,
                         std::initializer_list<double> negativeCodes);  // rules 36 to 42

    // Helpers of rules 43 to 84
    // Rules 56 and 84: `changed` when P81 differs from the line frequency (P101 0: 50, else 60)
    // or any of P82 to P85 and P89 is not 0, else `unchanged`.
    void MotorDataRule(int target, std::int32_t changed, std::int32_t unchanged);
    // Rules 71 to 75: binector text by target P0700 and the source switch.
    void BinectorByP0700Rule(int target, int source, const char* whenOne, const char* whenTwo);
    // Rules 78 to 80: message when target P2200 is 1, else `otherwise`.
    void DependsOnP2200Rule(int target, std::int32_t otherwise);

    // ---------------------------------------------------------------------------------------
    // Messages written into target values
    // ---------------------------------------------------------------------------------------
    // "Illegal Setting of KR3-Parameter P" followed by the decimal number (P6, P910).
    static std::string IllegalSettingText(int kr3Number);
    // "Setting on KR4 not possible".
    static std::string NotPossibleText();

    // ---------------------------------------------------------------------------------------
    // The catalogue, in the order the driver runs it
    // ---------------------------------------------------------------------------------------
    void RunCatalogue();
    // One row of the catalogue: the operation and the sources it reads (0 ends the list).
    using Operation = void (CConvert::*)();
    struct CatalogueRow {
        Operation operation;
        int target;
        std::array<int, 8> reads;
    };
    static const CatalogueRow kCatalogue[];
    static std::span<const CatalogueRow> Catalogue();
    // After the rule of `target` ran (`failed`: it ended by an exception): a target marked
    // converted or copied by a rule that failed, or left without a value, waits for a decision.
    void LeaveUnconvertedTargetWaiting(int target, bool failed);

    // Rules 1 to 14
    void ConvertP0005();
    void ConvertP1120();
    void ConvertP1121();
    void ConvertP1135();
    void ConvertP1130();
    void ConvertP1131();
    void ConvertP1132();
    void ConvertP1133();
    void ConvertP1040();
    void ConvertP0701();
    void ConvertP0702();
    void ConvertP0703();
    void ConvertP1000();
    void ConvertP0700();
    // Rules 15 to 42
    void ConvertP0003();
    void ConvertP1031();
    void ConvertP1080();
    void ConvertP1082();
    void ConvertP1091();
    void ConvertP1210();
    void ConvertP1200();
    void ConvertP1134();
    void ConvertP0758();
    void ConvertP0760();
    void ConvertP0761();
    void ConvertP0757();
    void ConvertP0756();
    void ConvertP1071();
    void ConvertP1092();
    void ConvertP1093();
    void ConvertP1094();
    void ConvertP1058();
    void ConvertP1059();
    void ConvertP1060();
    void ConvertP1061();
    void ConvertP1001();
    void ConvertP1002();
    void ConvertP1003();
    void ConvertP1004();
    void ConvertP1005();
    void ConvertP1006();
    void ConvertP1007();
    // Rules 43 to 64
    void ConvertP0731();
    void ConvertP1215();
    void ConvertP1216();
    void ConvertP1217();
    void ConvertP2170();
    void ConvertP1236();
    void ConvertP1232();
    void ConvertP1233();
    void ConvertP0335();
    void ConvertP1800();
    void ConvertP1300();
    void ConvertP1310();
    void ConvertP1312();
    void ConvertP0010();
    void ConvertP0310();
    void ConvertP0311();
    void ConvertP0305();
    void ConvertP0304();
    void ConvertP0307();
    void ConvertP0610();
    void ConvertP0640();
    void ConvertP0350();
    // Rules 65 to 84
    void ConvertP2011();
    void ConvertP2010();
    void ConvertP2014();
    void ConvertP2000();
    void ConvertP2009();
    void ConvertP0100();
    void ConvertP0840();
    void ConvertP1113();
    void ConvertP1055();
    void ConvertP1035();
    void ConvertP1036();
    void ConvertP1110();
    void ConvertP2200();
    void ConvertP2280();
    void ConvertP2285();
    void ConvertP2271();
    void ConvertP0927();
    void ConvertP2104();
    void ConvertP0970();
    void ConvertP3900();
    // Last: carries each converted index-0 record to the other indices of its parameter.
    void PropagateIndices();

    // ---------------------------------------------------------------------------------------
    // Data
    // ---------------------------------------------------------------------------------------
    ColKR3Set* colKR3_ = nullptr;
    ColKR4Set* colKR4_ = nullptr;
    // Generation-3 code of P51 to P53 -> value of P0701 to P0703; -1: no counterpart.
    std::array<std::int32_t, 21> CodeMapP0701{};
    // Generation-3 code of P61 -> binector text of P0731; empty: no counterpart.
    std::array<std::string, 15> SourceMapP0731{};
};

}  // namespace paramorph

// Conversion rules 43 to 64: P0731, P1215, P1216, P1217, P2170, P1236, P1232, P1233, P0335,
// P1800, P1300, P1310, P1312, P0010, P0310, P0311, P0305, P0304, P0307, P0610, P0640 and
// P0350. See CConvert.h for how a rule is written.

#include <cstddef>

#include "convert/CConvert.h"

namespace paramorph {

// 43: binector text of P0731 from the code table SourceMapP0731; code 11 has no counterpart.
void CConvert::ConvertP0731() {
    auto r = Begin(731, ParTypeConverted, {61});
    const RuleValue v = r.P(61);
    if (Any(v.Between(0, 10), v.In({12, 13}))) {
        r.Write(Text(SourceMapP0731[static_cast<std::size_t>(v.Whole())]));
    } else if (v == 11) {
        r.Write(NotPossible());
    } else {
        r.Write(Illegal(61));
    }
}

// 44: the binector rule 43 wrote for P61 = 4 decides first, then P62.
void CConvert::ConvertP1215() {
    auto r = Begin(1215, ParTypeConverted, {62}, {731});
    if (r.Linked(731).IsText("52:12")) {
        r.Write(Int(1));
    } else if (r.P(62) == 0) {
        r.Write(Int(0));
    } else if (r.P(62) == 4) {
        r.Write(Int(1));
    } else {
        r.Write(Illegal(62));
    }
}

// 45 to 47: copies.
void CConvert::ConvertP1216() { CopyRule(1216, 63); }
void CConvert::ConvertP1217() { CopyRule(1217, 64); }
void CConvert::ConvertP2170() { CopyRule(2170, 65); }

// 48: P66 as an on/off switch.
void CConvert::ConvertP1236() {
    auto r = Begin(1236, ParTypeConverted, {66});
    if (r.P(66) > 1) {
        r.Write(Illegal(66));
    } else if (r.P(66) == 1) {
        r.Write(Int(100));
    } else {
        r.Write(Int(0));
    }
}

// 49: the upper bound of P73 depends on the firmware version P922; exactly 3.0 never refuses.
void CConvert::ConvertP1232() {
    auto r = Begin(1232, ParTypeConverted, {73, 922});
    const RuleValue p73 = r.P(73);
    const RuleValue p922 = r.P(922);
    if (Any(All(p922 > 3.0, p73 > 150), All(p922<3.0, p73> 250))) {
        r.Write(Text("Illegal Setting for KR3-Parameter P73 and P922"));
    } else {
        r.Copy(73);
    }
}

// 50: copy (P3 also feeds P1121).
void CConvert::ConvertP1233() { CopyRule(1233, 3); }

// 51: condition on P922 and P74.
void CConvert::ConvertP0335() {
    auto r = Begin(335, ParTypeConverted, {74, 922});
    if (All(r.P(922) > 3.0, r.P(74).In({0, 4}))) {
        r.Write(Int(0));
    } else {
        r.Write(Int(1));
    }
}

// 52: code table.
void CConvert::ConvertP1800() {
    CodeTableRule(1800, 76, {{0, 16}, {1, 16}, {2, 8}, {3, 8}, {4, 4}, {5, 4}, {6, 2}, {7, 2}});
}

// 53: conditions on P77.
void CConvert::ConvertP1300() {
    auto r = Begin(1300, ParTypeConverted, {77});
    if (r.P(77) > 2) {
        r.Write(Illegal(77));
    } else if (r.P(77).In({0, 1})) {
        r.Write(Int(0));
    } else {
        r.Write(Int(2));
    }
}

// 54, 55: copies with an upper bound.
void CConvert::ConvertP1310() { CopyRuleUpTo(1310, 78, 250); }
void CConvert::ConvertP1312() { CopyRuleUpTo(1312, 79, 250); }

// 56 and 84: are the motor data P81 to P85 and P89 other than those of the standard motor of
// the line frequency (P101 0: 50 Hz, otherwise 60 Hz)? Every comparison is made.
void CConvert::MotorDataRule(int target, std::int32_t changed, std::int32_t unchanged) {
    auto r = Begin(target, ParTypeConverted, {81, 82, 83, 84, 85, 89, 101});
    const double f = r.P(101) == 0 ? 50.0F : 60.0F;
    if (Any(!(r.P(81) == f), !(r.P(82) == 0), !(r.P(83) == 0), !(r.P(84) == 0), !(r.P(85) == 0),
            !(r.P(89) == 0))) {
        r.Write(Int(changed));
    } else {
        r.Write(Int(unchanged));
    }
}
void CConvert::ConvertP0010() { MotorDataRule(10, 0, 1); }

// 57 to 61: copies of the motor data.
void CConvert::ConvertP0310() { CopyRule(310, 81); }
void CConvert::ConvertP0311() { CopyRule(311, 82); }
void CConvert::ConvertP0305() { CopyRule(305, 83); }
void CConvert::ConvertP0304() { CopyRule(304, 84); }
void CConvert::ConvertP0307() { CopyRule(307, 85); }

// 62: conditions on P922 and P74; the last case writes nothing.
void CConvert::ConvertP0610() {
    auto r = Begin(610, ParTypeConverted, {74, 922});
    const RuleValue p74 = r.P(74);
    const RuleValue p922 = r.P(922);
    if (All(p922<3.0, p74> 1)) {
        r.Write(Illegal(74));
    } else if (All(p922 < 4.0, p74 == 1)) {
        r.Write(Int(2));
    } else if (All(p922 < 4.0, p74 == 0)) {
        r.Write(Int(1));
    }
}

// 63: P86 of 0 becomes 150, anything else is copied; the status follows the value.
void CConvert::ConvertP0640() {
    auto r = Begin(640, ParTypeNotConverted, {86}, {}, Steps::StatusLater);
    if (r.P(86) == 0) {
        r.Write(Int(150));
        r.SetStatus(ParTypeConverted);
    } else {
        r.Copy(86);
        r.SetStatus(ParTypeCopied);
    }
}

// 64: P89 of 0 gives the target its own default, anything else is copied; the status follows
// the value.
void CConvert::ConvertP0350() {
    auto r = Begin(350, ParTypeNotConverted, {89}, {}, Steps::StatusLater);
    if (r.P(89) == 0) {
        r.Write(r.Default());
        r.SetStatus(ParTypeConverted);
    } else {
        r.Copy(89);
        r.SetStatus(ParTypeCopied);
    }
}

}  // namespace paramorph

// Conversion rules 15 to 42: P0003, P1031, P1080, P1082, P1091, P1210, P1200, P1134, P0758,
// P0760, P0761, P0757, P0756, P1071, P1092 to P1094, P1058 to P1061 and P1001 to P1007.
// See CConvert.h for how a rule is written.

#include "convert/CConvert.h"

namespace paramorph {

// 15, 16: code tables.
void CConvert::ConvertP0003() { CodeTableRule(3, 9, {{0, 1}, {1, 1}, {2, 3}, {3, 3}}); }
void CConvert::ConvertP1031() { CodeTableRule(1031, 11, {{0, 0}, {1, 1}}); }

// 17 to 19: copies.
void CConvert::ConvertP1080() { CopyRule(1080, 12); }
void CConvert::ConvertP1082() { CopyRule(1082, 13); }
void CConvert::ConvertP1091() { CopyRule(1091, 14); }

// 20: pair table of P15 and P18; every row compares both.
void CConvert::ConvertP1210() {
    auto r = Begin(1210, ParTypeConverted, {15, 18});
    const double p15 = r.P(15).Number();
    const double p18 = r.P(18).Number();
    if (p15 == 0 && p18 == 0) {
        r.Write(Int(1));
    } else if (p15 == 1 && p18 == 0) {
        r.Write(Int(4));
    } else if (p15 == 0 && p18 == 1) {
        r.Write(Int(3));
    } else if (p15 == 1 && p18 == 1) {
        r.Write(Int(3));
    } else {
        r.Write(Text("Illegal Setting for KR3-Parameter P15 or P18"));
    }
}

// 21, 22: code tables.
void CConvert::ConvertP1200() { CodeTableRule(1200, 16, {{0, 0}, {1, 2}, {2, 1}, {3, 5}, {4, 4}}); }
void CConvert::ConvertP1134() { CodeTableRule(1134, 17, {{1, 0}, {2, 1}}); }

// 23: percentage of P21; the divisor is 50 whatever P101 says.
void CConvert::ConvertP0758() {
    auto r = Begin(758, ParTypeConverted, {21});
    if (r.P(21) == 0) {
        r.Write(Float(0));
    } else {
        r.Write(Float(r.P(21).Number() / 50 * 100));
    }
}

// 24: percentage of P22, divisor 50 or 60 by P101.
void CConvert::ConvertP0760() {
    auto r = Begin(760, ParTypeConverted, {22, 101});
    if (r.P(101) == 0) {
        r.Write(Float(r.P(22).Number() / 50 * 100));
    } else {
        r.Write(Float(r.P(22).Number() / 60 * 100));
    }
}

// 25: formula over the results of rules 23 and 24. A P0760 of 0 ends the rule (division).
void CConvert::ConvertP0761() {
    auto r = Begin(761, ParTypeConverted, {21, 23}, {758, 760});
    if (Any(r.P(21) == 0, r.P(23) == 0)) {
        r.Write(Float(0));
    } else if (r.P(23) > 2) {
        r.Write(Illegal(23));
    } else if (r.Linked(758) == 0) {
        r.Write(Float(2));
    } else {
        r.Write(Float(Divide(r.Linked(758).Number(), r.Linked(760).Number()) * 8 + 2));
    }
}

// 26, 27: conditions on P23.
void CConvert::ConvertP0757() {
    auto r = Begin(757, ParTypeConverted, {23});
    r.Write(r.P(23) == 0 ? Int(0) : Int(2));
}
void CConvert::ConvertP0756() {
    auto r = Begin(756, ParTypeConverted, {23});
    r.Write(r.P(23) == 2 ? Int(1) : Int(0));
}

// 28: connector text by P24.
void CConvert::ConvertP1071() {
    auto r = Begin(1071, ParTypeConverted, {24});
    r.Write(r.P(24) == 2 ? Text("755:0") : Text("1:0"));
}

// 29 to 35: copies.
void CConvert::ConvertP1092() { CopyRule(1092, 27); }
void CConvert::ConvertP1093() { CopyRule(1093, 28); }
void CConvert::ConvertP1094() { CopyRule(1094, 29); }
void CConvert::ConvertP1058() { CopyRule(1058, 31); }
void CConvert::ConvertP1059() { CopyRule(1059, 32); }
void CConvert::ConvertP1060() { CopyRule(1060, 33); }
void CConvert::ConvertP1061() { CopyRule(1061, 34); }

// 36 to 42: the unsigned source value gets its sign from a sign code (P45 or P50). All seven
// refuse a P45 above 7. Sources and lists: value source and P45 (rules 36 to 39), or P45, value
// source and P50 (rules 40 to 42).
void CConvert::SignedValueRule(int target, int valueSource, int signSource,
                               std::initializer_list<double> negativeCodes) {
    auto r = signSource == 45 ? Begin(target, ParTypeConverted, {valueSource, 45})
                              : Begin(target, ParTypeConverted, {45, valueSource, signSource});
    const double signFactor = r.P(signSource).In(negativeCodes) ? -1 : 1;
    if (r.P(45) > 7) {
        r.Write(Illegal(45));
    } else {
        // + 0.0: a source of 0 with a negative sign gives 0, not -0 (which would read "-0.00").
        r.Write(Float(r.P(valueSource).Number() * signFactor + 0.0));
    }
}
void CConvert::ConvertP1001() { SignedValueRule(1001, 41, 45, {1, 5, 6, 7}); }
void CConvert::ConvertP1002() { SignedValueRule(1002, 42, 45, {2, 5, 6, 7}); }
void CConvert::ConvertP1003() { SignedValueRule(1003, 43, 45, {3, 6, 7}); }
void CConvert::ConvertP1004() { SignedValueRule(1004, 44, 45, {4, 7}); }
void CConvert::ConvertP1005() { SignedValueRule(1005, 46, 50, {1, 5, 6, 7}); }
void CConvert::ConvertP1006() { SignedValueRule(1006, 47, 50, {2, 5, 6, 7}); }
void CConvert::ConvertP1007() { SignedValueRule(1007, 48, 50, {3, 6, 7}); }

}  // namespace paramorph

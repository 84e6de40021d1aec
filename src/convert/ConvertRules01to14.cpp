// Conversion rules 1 to 14: P0005, P1120, P1121, P1135, P1130 to P1133, P1040, P0701 to P0703,
// P1000 and P0700. See CConvert.h for how a rule is written.

#include <optional>

#include "convert/CConvert.h"

namespace paramorph {

// 1: P1 as a whole number selects the value; other values leave P0005 waiting for input.
void CConvert::ConvertP0005() {
    auto r = Begin(5, ParTypeConverted, {1});
    const double p1 = r.P(1).Whole();
    if (p1 == 0) {
        r.Write(Int(21));
    } else if (p1 == 1) {
        r.Write(Int(20));
    } else if (p1 == 2) {
        r.Write(Int(27));
    } else if (p1 == 3) {
        r.Write(Int(26));
    } else if (p1 == 8) {
        r.Write(Int(25));
    } else {
        r.RequestInputAgain();
    }
}

// 2, 3: copies.
void CConvert::ConvertP1120() { CopyRule(1120, 2); }
void CConvert::ConvertP1121() { CopyRule(1121, 3); }

// 4: half of what rule 3 has just written into P1121.
void CConvert::ConvertP1135() {
    auto r = Begin(1135, ParTypeConverted, {}, {1121});
    r.Write(Float(r.Linked(1121).Number() / 2));
}

// 5 to 8: half of P4.
void CConvert::HalfOfP4Rule(int target) {
    auto r = Begin(target, ParTypeConverted, {4});
    r.Write(Float(r.P(4).Number() / 2));
}
void CConvert::ConvertP1130() { HalfOfP4Rule(1130); }
void CConvert::ConvertP1131() { HalfOfP4Rule(1131); }
void CConvert::ConvertP1132() { HalfOfP4Rule(1132); }
void CConvert::ConvertP1133() { HalfOfP4Rule(1133); }

// 9: copy.
void CConvert::ConvertP1040() { CopyRule(1040, 5); }

// 10 to 12: code table CodeMapP0701.
void CConvert::CodeMapP0701Rule(int target, int source) {
    auto r = Begin(target, ParTypeConverted, {source});
    const RuleValue v = r.P(source);
    if (Any(v.Between(0, 8), v.Between(10, 13), v == 15, v.Between(17, 19))) {
        r.Write(Int(CodeMapP0701[static_cast<std::size_t>(v.Whole())]));
    } else if (v.In({9, 14, 16})) {
        r.Write(NotPossible());
    } else {
        r.Write(Illegal(source));
    }
}
void CConvert::ConvertP0701() { CodeMapP0701Rule(701, 51); }
void CConvert::ConvertP0702() { CodeMapP0701Rule(702, 52); }
void CConvert::ConvertP0703() { CodeMapP0701Rule(703, 53); }

// 13: two-digit code from P6 and P24 and the codes of P0701 to P0703. Clears
// UserInputRequested only once a value has been written with a code.
void CConvert::ConvertP1000() {
    auto r = Begin(1000, ParTypeConverted, {6, 24}, {701, 702, 703}, Steps::InputRequestLater);
    const double d1 = r.Linked(701).Whole();
    const double d2 = r.Linked(702).Whole();
    const double d3 = r.Linked(703).Whole();
    const auto anyOf = [&](std::initializer_list<double> codes) {
        for (const double code : codes) {
            if (d1 == code || d2 == code || d3 == code) return true;
        }
        return false;
    };

    std::optional<std::int32_t> w;
    if (r.P(6) > 2) {
        // no code
    } else if (r.P(6) == 0) {
        w = 1;
    } else if (r.P(6) == 1) {
        w = 2;
    } else if (r.P(6) == 2) {
        if (anyOf({15, 16, 17})) {
            w = 3;
        } else if (anyOf({13, 14})) {
            w = 1;
        }
    } else {
        w = 0;  // negative or fractional P6
    }
    if (!w) {
        r.Write(Illegal(6));
        return;
    }

    if (r.P(24) > 2) {
        r.Write(Illegal(24));
    } else if (r.P(24) == 0) {
        r.Write(Int(*w));
    } else if (r.P(24) == 1) {
        r.Write(Int(20 + *w));
    } else {
        r.Write(Int(*w));  // 2, negative or fractional P24
    }
    r.ClearInputRequest();
}

// 14: conditions on P910 and P7.
void CConvert::ConvertP0700() {
    auto r = Begin(700, ParTypeConverted, {7, 910});
    if (r.P(910) > 4) {
        r.Write(Illegal(910));
    } else if (r.P(910).In({1, 3})) {
        r.Write(Int(5));
    } else if (r.P(7) > 1) {
        r.Write(Illegal(7));
    } else if (r.P(7) == 1) {
        r.Write(Int(1));
    } else {
        r.Write(Int(2));
    }
}

}  // namespace paramorph

// Conversion rules 65 to 84: P2011, P2010, P2014, P2000, P2009, P0100, P0840, P1113, P1055,
// P1035, P1036, P1110, P2200, P2280, P2285, P2271, P0927, P2104, P0970 and P3900.
// See CConvert.h for how a rule is written.

#include "convert/CConvert.h"

namespace paramorph {

// 65 to 68: copies with bounds.
void CConvert::ConvertP2011() { CopyRuleUpTo(2011, 91, 31); }
void CConvert::ConvertP2010() { CopyRuleWithin(2010, 92, 3, 7); }
void CConvert::ConvertP2014() { CopyRuleUpTo(2014, 93, 240); }
void CConvert::ConvertP2000() { CopyRuleUpTo(2000, 94, 650); }

// 69: conditions on P95.
void CConvert::ConvertP2009() {
    auto r = Begin(2009, ParTypeConverted, {95});
    if (r.P(95) > 2) {
        r.Write(Illegal(95));
    } else if (r.P(95) == 2) {
        r.Write(Text("Not possible on KR4"));
    } else if (r.P(95) == 0) {
        r.Write(Int(1));
    } else {
        r.Write(Int(0));
    }
}

// 70: conditions on P101.
void CConvert::ConvertP0100() {
    auto r = Begin(100, ParTypeConverted, {101});
    if (r.P(101) > 1) {
        r.Write(Illegal(101));
    } else if (r.P(101) == 0) {
        r.Write(Int(0));
    } else {
        r.Write(Text("Set Using DIP Switch 2"));
    }
}

// 71 to 75: binector text chosen by the value rule 14 wrote into P0700 and the source s.
// Other P0700 values write nothing; a message text in P0700 ends the rule once it is compared.
void CConvert::BinectorByP0700Rule(int target, int source, const char* whenOne,
                                   const char* whenTwo) {
    auto r = Begin(target, ParTypeConverted, {source}, {700});
    const RuleValue s = r.P(source);
    const RuleValue p0700 = r.Linked(700);
    if (s > 1) {
        r.Write(Illegal(source));
    } else if (All(p0700 == 1, s == 0)) {
        r.Write(Text("0"));
    } else if (All(p0700 == 1, s == 1)) {
        r.Write(Text(whenOne));
    } else if (p0700 == 2) {
        r.Write(Text(whenTwo));
    }
}
void CConvert::ConvertP0840() { BinectorByP0700Rule(840, 121, "19:0", "722:0"); }
void CConvert::ConvertP1113() { BinectorByP0700Rule(1113, 122, "19:6", "722:1"); }
void CConvert::ConvertP1055() { BinectorByP0700Rule(1055, 123, "19:8", "0"); }
void CConvert::ConvertP1035() { BinectorByP0700Rule(1035, 124, "19:13", "0"); }
void CConvert::ConvertP1036() { BinectorByP0700Rule(1036, 124, "19:14", "0"); }

// 76: P125 inverted, as a binector text.
void CConvert::ConvertP1110() {
    auto r = Begin(1110, ParTypeConverted, {125});
    if (r.P(125) > 1) {
        r.Write(Illegal(125));
    } else if (r.P(125) == 1) {
        r.Write(Text("0"));
    } else {
        r.Write(Text("1"));
    }
}

// 77: P201 taken over as a binector text ("0", "1").
void CConvert::ConvertP2200() {
    auto r = Begin(2200, ParTypeCopied, {201});
    if (r.P(201) > 1) {
        r.Write(Illegal(201));
    } else {
        r.Write(Text(r.P(201).Value().AsText()));
    }
}

// 78 to 80: values that depend on the text rule 77 wrote into P2200.
void CConvert::DependsOnP2200Rule(int target, std::int32_t otherwise) {
    auto r = Begin(target, ParTypeConverted, {201}, {2200});
    if (r.P(201) > 1) {
        r.Write(Illegal(201));
    } else if (r.Linked(2200) == 1) {
        r.Write(Text("See application note on using PI loop"));
    } else {
        r.Write(Int(otherwise));
    }
}
void CConvert::ConvertP2280() { DependsOnP2200Rule(2280, 3); }
void CConvert::ConvertP2285() { DependsOnP2200Rule(2285, 0); }
void CConvert::ConvertP2271() { DependsOnP2200Rule(2271, 0); }

// 81: P910 within 0 to 4 gives 15.
void CConvert::ConvertP0927() {
    auto r = Begin(927, ParTypeConverted, {910});
    if (r.P(910) > 4) {
        r.Write(Illegal(910));
    } else {
        r.Write(Int(15));
    }
}

// 82: code table of P910; a negative or fractional P910 writes nothing.
void CConvert::ConvertP2104() {
    auto r = Begin(2104, ParTypeConverted, {910});
    const RuleValue p910 = r.P(910);
    if (p910 > 4) {
        r.Write(Illegal(910));
    } else if (p910 == 0) {
        r.Write(Text("0"));
    } else if (p910 == 1) {
        r.Write(Text("2036:7"));
    } else if (p910 == 2) {
        r.Write(Text("0"));
    } else if (p910.In({3, 4})) {
        r.Write(Text("2036:7"));
    }
}

// 83: reads what rule 56 wrote into P0010.
void CConvert::ConvertP0970() {
    auto r = Begin(970, ParTypeConverted, {}, {10});
    r.Write(r.Linked(10) == 30 ? Int(1) : Int(0));
}

// 84: the decision of rule 56 with other results.
void CConvert::ConvertP3900() { MotorDataRule(3900, 3, 0); }

}  // namespace paramorph

#include "convert/CConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/ValueFormat.h"

namespace paramorph {

namespace {

std::string KeyOf(int number) { return std::to_string(number) + ".0"; }

// A text reads as a number when, without its surrounding blanks, it is an optional sign
// followed by a decimal number with the full stop (an exponent is allowed). "inf", "nan",
// hexadecimal and a comma as separator do not read as numbers.
bool ReadsAsNumber(std::string_view text, double& number) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    const char first = text.front();
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    number = negative ? -value : value;
    return true;
}

}  // namespace

// -----------------------------------------------------------------------------------------
// Class_Initialize
// -----------------------------------------------------------------------------------------

CConvert::CConvert() {
    // Generation-3 code of P51 to P53 (index) -> value of P0701 to P0703.
    CodeMapP0701 = {
        0,   // 0
        1,   // 1
        2,   // 2
        12,  // 3
        3,   // 4
        4,   // 5
        15,  // 6
        10,  // 7
        11,  // 8
        -1,  // 9   no counterpart
        9,   // 10
        13,  // 11
        14,  // 12
        33,  // 13
        -1,  // 14  no counterpart
        25,  // 15
        -1,  // 16  no counterpart
        17,  // 17
        16,  // 18
        29,  // 19
        0,   // 20  not used
    };
    // Generation-3 code of P61 (index) -> binector text of P0731.
    SourceMapP0731 = {
        "0",      // 0
        "52:2",   // 1
        "53:1",   // 2
        "52:14",  // 3
        "52:12",  // 4
        "53:2",   // 5
        "52:3",   // 6
        "53:6",   // 7
        "52:7",   // 8
        "53:3",   // 9
        "52:11",  // 10
        "",       // 11  no counterpart
        "52:10",  // 12
        "53:11",  // 13
        "",       // 14  not used
    };
}

// -----------------------------------------------------------------------------------------
// Driver
// -----------------------------------------------------------------------------------------

void CConvert::ConvertKR4S() { RunCatalogue(); }

void CConvert::ConvertKR4V() { RunCatalogue(); }

// Each row: the operation and the generation-3 parameters (index 0) it reads. The read lists
// are what the rest of the program knows about which source values a conversion uses; a rule
// that reads a source must name it in its row.
const CConvert::CatalogueRow CConvert::kCatalogue[] = {
    // Rules 1 to 14
    {&CConvert::ConvertP0005, 5, {1}},         // 1
    {&CConvert::ConvertP1120, 1120, {2}},      // 2
    {&CConvert::ConvertP1121, 1121, {3}},      // 3
    {&CConvert::ConvertP1135, 1135, {}},       // 4
    {&CConvert::ConvertP1130, 1130, {4}},      // 5
    {&CConvert::ConvertP1131, 1131, {4}},      // 6
    {&CConvert::ConvertP1132, 1132, {4}},      // 7
    {&CConvert::ConvertP1133, 1133, {4}},      // 8
    {&CConvert::ConvertP1040, 1040, {5}},      // 9
    {&CConvert::ConvertP0701, 701, {51}},      // 10
    {&CConvert::ConvertP0702, 702, {52}},      // 11
    {&CConvert::ConvertP0703, 703, {53}},      // 12
    {&CConvert::ConvertP1000, 1000, {6, 24}},  // 13
    {&CConvert::ConvertP0700, 700, {7, 910}},  // 14
    // Rules 15 to 42
    {&CConvert::ConvertP0003, 3, {9}},              // 15
    {&CConvert::ConvertP1031, 1031, {11}},          // 16
    {&CConvert::ConvertP1080, 1080, {12}},          // 17
    {&CConvert::ConvertP1082, 1082, {13}},          // 18
    {&CConvert::ConvertP1091, 1091, {14}},          // 19
    {&CConvert::ConvertP1210, 1210, {15, 18}},      // 20
    {&CConvert::ConvertP1200, 1200, {16}},          // 21
    {&CConvert::ConvertP1134, 1134, {17}},          // 22
    {&CConvert::ConvertP0758, 758, {21}},           // 23
    {&CConvert::ConvertP0760, 760, {22, 101}},      // 24
    {&CConvert::ConvertP0761, 761, {21, 23}},       // 25
    {&CConvert::ConvertP0757, 757, {23}},           // 26
    {&CConvert::ConvertP0756, 756, {23}},           // 27
    {&CConvert::ConvertP1071, 1071, {24}},          // 28
    {&CConvert::ConvertP1092, 1092, {27}},          // 29
    {&CConvert::ConvertP1093, 1093, {28}},          // 30
    {&CConvert::ConvertP1094, 1094, {29}},          // 31
    {&CConvert::ConvertP1058, 1058, {31}},          // 32
    {&CConvert::ConvertP1059, 1059, {32}},          // 33
    {&CConvert::ConvertP1060, 1060, {33}},          // 34
    {&CConvert::ConvertP1061, 1061, {34}},          // 35
    {&CConvert::ConvertP1001, 1001, {41, 45}},      // 36
    {&CConvert::ConvertP1002, 1002, {42, 45}},      // 37
    {&CConvert::ConvertP1003, 1003, {43, 45}},      // 38
    {&CConvert::ConvertP1004, 1004, {44, 45}},      // 39
    {&CConvert::ConvertP1005, 1005, {45, 46, 50}},  // 40
    {&CConvert::ConvertP1006, 1006, {45, 47, 50}},  // 41
    {&CConvert::ConvertP1007, 1007, {45, 48, 50}},  // 42
    // Rules 43 to 64
    {&CConvert::ConvertP0731, 731, {61}},                          // 43
    {&CConvert::ConvertP1215, 1215, {62}},                         // 44
    {&CConvert::ConvertP1216, 1216, {63}},                         // 45
    {&CConvert::ConvertP1217, 1217, {64}},                         // 46
    {&CConvert::ConvertP2170, 2170, {65}},                         // 47
    {&CConvert::ConvertP1236, 1236, {66}},                         // 48
    {&CConvert::ConvertP1232, 1232, {73, 922}},                    // 49
    {&CConvert::ConvertP1233, 1233, {3}},                          // 50
    {&CConvert::ConvertP0335, 335, {74, 922}},                     // 51
    {&CConvert::ConvertP1800, 1800, {76}},                         // 52
    {&CConvert::ConvertP1300, 1300, {77}},                         // 53
    {&CConvert::ConvertP1310, 1310, {78}},                         // 54
    {&CConvert::ConvertP1312, 1312, {79}},                         // 55
    {&CConvert::ConvertP0010, 10, {81, 82, 83, 84, 85, 89, 101}},  // 56
    {&CConvert::ConvertP0310, 310, {81}},                          // 57
    {&CConvert::ConvertP0311, 311, {82}},                          // 58
    {&CConvert::ConvertP0305, 305, {83}},                          // 59
    {&CConvert::ConvertP0304, 304, {84}},                          // 60
    {&CConvert::ConvertP0307, 307, {85}},                          // 61
    {&CConvert::ConvertP0610, 610, {74, 922}},                     // 62
    {&CConvert::ConvertP0640, 640, {86}},                          // 63
    {&CConvert::ConvertP0350, 350, {89}},                          // 64
    // Rules 65 to 84
    {&CConvert::ConvertP2011, 2011, {91}},                           // 65
    {&CConvert::ConvertP2010, 2010, {92}},                           // 66
    {&CConvert::ConvertP2014, 2014, {93}},                           // 67
    {&CConvert::ConvertP2000, 2000, {94}},                           // 68
    {&CConvert::ConvertP2009, 2009, {95}},                           // 69
    {&CConvert::ConvertP0100, 100, {101}},                           // 70
    {&CConvert::ConvertP0840, 840, {121}},                           // 71
    {&CConvert::ConvertP1113, 1113, {122}},                          // 72
    {&CConvert::ConvertP1055, 1055, {123}},                          // 73
    {&CConvert::ConvertP1035, 1035, {124}},                          // 74
    {&CConvert::ConvertP1036, 1036, {124}},                          // 75
    {&CConvert::ConvertP1110, 1110, {125}},                          // 76
    {&CConvert::ConvertP2200, 2200, {201}},                          // 77
    {&CConvert::ConvertP2280, 2280, {201}},                          // 78
    {&CConvert::ConvertP2285, 2285, {201}},                          // 79
    {&CConvert::ConvertP2271, 2271, {201}},                          // 80
    {&CConvert::ConvertP0927, 927, {910}},                           // 81
    {&CConvert::ConvertP2104, 2104, {910}},                          // 82
    {&CConvert::ConvertP0970, 970, {}},                              // 83
    {&CConvert::ConvertP3900, 3900, {81, 82, 83, 84, 85, 89, 101}},  // 84
    // Last
    {&CConvert::PropagateIndices, 0, {}},  // 85
};

std::span<const CConvert::CatalogueRow> CConvert::Catalogue() { return kCatalogue; }

std::vector<CConvert::RuleDeclaration> CConvert::Declarations() {
    std::vector<RuleDeclaration> result;
    int rule = 0;
    for (const CatalogueRow& row : Catalogue()) {
        ++rule;
        if (row.operation == &CConvert::PropagateIndices) continue;
        RuleDeclaration declaration;
        declaration.rule = rule;
        declaration.target = row.target;
        for (const int number : row.reads) {
            if (number != 0) declaration.reads.push_back(number);
        }
        result.push_back(std::move(declaration));
    }
    return result;
}

std::vector<int> CConvert::SourcesReadByRules() {
    std::vector<int> numbers;
    for (const RuleDeclaration& declaration : Declarations()) {
        numbers.insert(numbers.end(), declaration.reads.begin(), declaration.reads.end());
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void CConvert::RunCatalogue() {
    if (colKR3_ == nullptr || colKR4_ == nullptr) return;
    for (const CatalogueRow& row : Catalogue()) {
        // Containment: a failing operation ends at its failing step; the next one runs.
        bool failed = false;
        try {
            (this->*row.operation)();
        } catch (...) {
            failed = true;
        }
        if (row.target != 0) LeaveUnconvertedTargetWaiting(row.target, failed);
    }
}

void CConvert::LeaveUnconvertedTargetWaiting(int target, bool failed) {
    // A rule that marked its target converted but ended early (a text where it compares
    // numbers, a division by zero, a missing record) or gave it no value (a branch that writes
    // nothing) converted nothing: the target waits for a decision with what it holds, so that
    // the log, the counts and the review all say the same.
    CParameterKR4* record = colKR4_->Find(KeyOf(target));
    if (record == nullptr) return;
    const int status = record->loginfo().ParType();
    if (status != ParTypeConverted && status != ParTypeCopied) return;
    if (!failed) {
        if (record->DataType() == FormatNone) return;
        if (!HoldsNoValue(record->Value())) return;
    }
    record->SetUserInputRequested(true);
    record->loginfo().SetParType(ParTypeNotConverted);
}

// -----------------------------------------------------------------------------------------
// Index propagation
// -----------------------------------------------------------------------------------------

void CConvert::PropagateIndices() {
    const CParameterKR4* carrier = nullptr;
    // An index-0 record left waiting because a source value could not be read: the other
    // indices, which would have taken its value, wait for the same reason.
    const CParameterKR4* waitingForBadSource = nullptr;
    for (CParameterKR4& record : *colKR4_) {
        if (record.index() == 0) {
            const int status = record.loginfo().ParType();
            carrier = (status == ParTypeConverted || status == ParTypeCopied) ? &record : nullptr;
            waitingForBadSource = !Rule::BadSourcesOf(record).empty() ? &record : nullptr;
            continue;
        }
        if (waitingForBadSource != nullptr && record.number() == waitingForBadSource->number()) {
            if (record.loginfo().ParType() == ParTypeNotConverted && record.UserInputRequested())
                record.loginfo().SetColKR3Objects(waitingForBadSource->loginfo().ColKR3Objects());
            continue;
        }
        waitingForBadSource = nullptr;
        // Only the indices of the carrier's own parameter: a record of another parameter whose
        // index-0 record is missing from the set must not take over a foreign value.
        if (carrier == nullptr || record.number() != carrier->number()) {
            carrier = nullptr;
            continue;
        }
        record.SetValue(carrier->Value());
        record.loginfo().SetParType(carrier->loginfo().ParType());
        record.loginfo().SetColKR3Objects(carrier->loginfo().ColKR3Objects());
        record.loginfo().SetColKR4Objects(carrier->loginfo().ColKR4Objects());
    }
}

// -----------------------------------------------------------------------------------------
// Messages
// -----------------------------------------------------------------------------------------

std::string CConvert::IllegalSettingText(int kr3Number) {
    return "Illegal Setting of KR3-Parameter P" + std::to_string(kr3Number);
}

std::string CConvert::NotPossibleText() { return "Setting on KR4 not possible"; }

// -----------------------------------------------------------------------------------------
// Values
// -----------------------------------------------------------------------------------------

double CConvert::RuleValue::Number() const {
    if (value_->IsEmpty()) return 0;
    if (value_->IsNumber()) return value_->AsDouble();
    double number = 0;
    if (value_->IsText() && ReadsAsNumber(value_->TextValue(), number)) return number;
    throw RuleFailure{};
}

double CConvert::RuleValue::Whole() const { return RoundHalfEven(Number()); }

bool CConvert::RuleValue::In(std::initializer_list<double> codes) const {
    const double number = Number();
    for (const double code : codes) {
        if (number == code) return true;
    }
    return false;
}

bool CConvert::RuleValue::Between(double lower, double upper) const {
    const double number = Number();
    return number >= lower && number <= upper;
}

bool CConvert::RuleValue::IsText(std::string_view text) const {
    return value_->IsText() && value_->TextValue() == text;
}

double CConvert::Divide(double a, double b) {
    if (b == 0) throw RuleFailure{};
    return a / b;
}

double CConvert::RoundHalfEven(double value) {
    const double nearest = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        // A half: go to the even neighbour.
        return 2.0 * std::round(value / 2.0);
    }
    return nearest;
}

// -----------------------------------------------------------------------------------------
// The common steps of a rule
// -----------------------------------------------------------------------------------------

CConvert::Rule::Rule(CConvert& engine, int target, int status, std::initializer_list<int> sources,
                     std::initializer_list<int> links, Steps steps) {
    // 1. All look-ups first: a missing key ends the rule before anything has changed.
    target_ = engine.colKR4_->Find(KeyOf(target));
    if (target_ == nullptr) throw RuleFailure{};
    if (sources.size() > kMaxLookups || links.size() > kMaxLookups) throw RuleFailure{};
    for (const int number : sources) {
        CParameterKR3* record = engine.colKR3_->Find(KeyOf(number));
        if (record == nullptr) throw RuleFailure{};
        sources_.items[sources_.count++] = {number, record};
    }
    for (const int number : links) {
        CParameterKR4* record = engine.colKR4_->Find(KeyOf(number));
        if (record == nullptr) throw RuleFailure{};
        links_.items[links_.count++] = {number, record};
    }
    // 2. to 5. The lists are only created when there is something to put in them (a record
    // without a list reads as one with an empty list).
    CLogInfo& log = target_->loginfo();
    if (steps != Steps::InputRequestLater) target_->SetUserInputRequested(false);
    if (steps != Steps::StatusLater) log.SetParType(status);
    if (sources_.count != 0) {
        KR3List& kr3Objects = *log.ColKR3Objects();
        for (const auto& [number, record] : sources_) kr3Objects.push_back(record);
    }
    if (links_.count != 0) {
        KR4List& kr4Objects = *log.ColKR4Objects();
        for (const auto& [number, record] : links_) kr4Objects.push_back(record);
    }
}

CParameterKR3& CConvert::Rule::Source(int kr3Number) const {
    for (const auto& [number, record] : sources_) {
        if (number != kr3Number) continue;
        // A source value that could not be read: nothing can be derived from it.
        if (record->BadValue()) LeaveWaiting();
        return *record;
    }
    throw RuleFailure{};  // a rule asked for a source it did not look up
}

CParameterKR4& CConvert::Rule::Link(int kr4Number) const {
    for (const auto& [number, record] : links_) {
        if (number != kr4Number) continue;
        // A target that an earlier rule left waiting for a bad source value holds no result:
        // this one waits as well, and names the bad sources among its own.
        if (const std::vector<CParameterKR3*> bad = BadSourcesOf(*record); !bad.empty()) {
            KR3List& kr3Objects = *target_->loginfo().ColKR3Objects();
            for (CParameterKR3* source : bad) {
                if (std::find(kr3Objects.begin(), kr3Objects.end(), source) == kr3Objects.end())
                    kr3Objects.push_back(source);
            }
            LeaveWaiting();
        }
        return *record;
    }
    throw RuleFailure{};
}

std::vector<CParameterKR3*> CConvert::Rule::BadSourcesOf(const CParameterKR4& record) {
    std::vector<CParameterKR3*> bad;
    if (!record.UserInputRequested()) return bad;
    if (const KR3List* sources = record.loginfo().PeekColKR3Objects()) {
        for (CParameterKR3* source : *sources) {
            if (source != nullptr && source->BadValue()) bad.push_back(source);
        }
    }
    return bad;
}

void CConvert::Rule::LeaveWaiting() const {
    RequestInputAgain();
    throw RuleFailure{};
}

void CConvert::Rule::Write(ParValue value) const { target_->SetValue(std::move(value)); }

void CConvert::Rule::RequestInputAgain() const {
    target_->SetUserInputRequested(true);
    target_->loginfo().SetParType(ParTypeNotConverted);
}

// -----------------------------------------------------------------------------------------
// Helpers for rules that are alike
// -----------------------------------------------------------------------------------------

void CConvert::CopyRule(int target, int source) {
    auto r = Begin(target, ParTypeCopied, {source});
    r.Copy(source);
}

void CConvert::CopyRuleUpTo(int target, int source, double upper) {
    auto r = Begin(target, ParTypeCopied, {source});
    if (r.P(source) > upper) {
        r.Write(Illegal(source));
    } else {
        r.Copy(source);
    }
}

void CConvert::CopyRuleWithin(int target, int source, double lower, double upper) {
    auto r = Begin(target, ParTypeCopied, {source});
    if (Any(r.P(source) < lower, r.P(source) > upper)) {
        r.Write(Illegal(source));
    } else {
        r.Copy(source);
    }
}

void CConvert::CodeTableRule(int target, int source, std::initializer_list<CodeCase> cases) {
    auto r = Begin(target, ParTypeConverted, {source});
    const RuleValue value = r.P(source);
    for (const CodeCase& row : cases) {
        if (value == row.code) {
            r.Write(row.result);
            return;
        }
    }
    r.Write(Illegal(source));
}

}  // namespace paramorph

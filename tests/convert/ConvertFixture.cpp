/*
 * Builds source and target parameter records in memory, runs the conversion on them and gives
 * tests access to the outcome. Source and Target add records to kr3 and kr4, which own them; Run
 * or RunVector then hands both collections to a new CConvert, and K3, K4, SourceList and LinkList
 * look at the records afterwards. Records are stored and found under a "number.index" key, so the
 * same key cannot be added twice. AddFullCatalogue fills a fixture with a broad set of parameters,
 * from which a test can leave out those it wants to define itself.
 */
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace paramorph::testing {

namespace {

// Adding and looking up both go through this form, for example "1120.2" for number 1120 and index
// 2; a change here must hold for both.
std::string KeyOf(int number, int index) {
    return std::to_string(number) + "." + std::to_string(index);
}

// Description type code of a target format.
int DataType2Of(TargetFormat format) {
    // With no default label the compiler can warn about an enumerator that has no case. The return
    // after the switch covers a value outside the enumeration and gives the same code as Integer.
    switch (format) {
        case TargetFormat::Integer:
            return 3;
        case TargetFormat::Decimal:
            return 8;
        case TargetFormat::Text:
            return 7;
        case TargetFormat::Enum:
            return 6;
        case TargetFormat::Bits:
            return 35;
    }
    return 3;
}

// Decimal limits become floats and the others 32-bit integers. std::stof and std::stoi throw on a
// text that does not start with a number, so a numeric spec needs both limits filled in.
ParValue LimitOf(TargetFormat format, const std::string& text) {
    if (format == TargetFormat::Decimal) return ParValue::Float32(std::stof(text));
    return ParValue::Int32(std::stoi(text));
}

}  // namespace

// Adds one source record and returns a reference to it, so a test can adjust it before the run.
// The record belongs to kr3, and the reference is good only as long as kr3 keeps it.
CParameterKR3& ConvertFixture::Source(int number, std::string_view value,
                                      std::string_view defaultText, int index) {
    auto record = std::make_unique<CParameterKR3>();
    record->SetNumber(number);
    record->SetIndex(index);
    record->SetKey(KeyOf(number, index));
    record->SetSDefault(defaultText);
    record->SetSValue(value);
    // Taken before the move, after which `record` is null.
    CParameterKR3* added = record.get();
    // A refused record marks the test as failed but does not stop it: the caller gets the record
    // already stored under that key, not one with the new value.
    if (!kr3.Add(std::move(record))) {
        ADD_FAILURE() << "source P" << number << "." << index << " added twice";
        return K3(number, index);
    }
    return *added;
}

// Turns one spec into one record per index and returns the first one added. With indices = 3,
// number 1120 gives the keys 1120.0, 1120.1 and 1120.2, all with the same limits, default and
// value; a test that needs them to differ changes single records through K4.
CParameterKR4& ConvertFixture::Target(const TargetSpec& spec) {
    // A positive digit count wins over the format, so a spec with .decimals = 2 is Decimal without
    // saying so.
    const TargetFormat format = spec.decimals > 0 ? TargetFormat::Decimal : spec.format;
    // An index count of 0 still gives one record, at index 0, which is marked as not indexed
    // below.
    const int count = spec.indices > 0 ? spec.indices : 1;
    CParameterKR4* first = nullptr;
    for (int index = 0; index < count; ++index) {
        auto record = std::make_unique<CParameterKR4>();
        record->SetNumber(spec.number);
        record->SetIndex(index);
        record->SetKey(KeyOf(spec.number, index));
        record->SetIsIndexed(spec.indices > 0);
        // Only the record at index 0 carries the count; the others are just marked as indexed.
        if (index == 0 && spec.indices > 0) record->SetIndexCount(spec.indices);
        record->SetNoOfDecimalDigits(format == TargetFormat::Decimal ? spec.decimals : 0);
        record->SetDataType2(DataType2Of(format));
        // Enum and Bits get a second type code beside the one from DataType2Of; the other formats
        // keep the record's initial one.
        if (format == TargetFormat::Enum) record->SetParType2(1);
        if (format == TargetFormat::Bits) record->SetParType2(2);
        // Text and Bits take no limits, so whatever the spec says there is ignored: the .upper =
        // "15" of P927 in the catalogue has no effect.
        if (format != TargetFormat::Text && format != TargetFormat::Bits) {
            record->SetLowerLimit(LimitOf(format, spec.lower));
            record->SetUpperLimit(LimitOf(format, spec.upper));
        }
        // Copied whatever the format is. In the catalogue these flags occur on Text rows only,
        // whose defaults are texts such as "722:0".
        record->SetIsBinectorIn(spec.binectorIn);
        record->SetIsConnectorIn(spec.connectorIn);
        record->SetSDefault(spec.def);
        // An empty value means that none was loaded: the record then has only its default, and the
        // request for user input is not set here.
        if (!spec.value.empty()) {
            // A loaded value: the record still waits for a decision.
            record->SetSValue(spec.value);
            // Set after the value, so the record ends up waiting whatever SetSValue does to this
            // flag.
            record->SetUserInputRequested(true);
        }
        if (spec.readOnly) record->SetReadOnly(true);
        // Called once type codes, digits and limits are in place, so it works on a complete
        // record; the result is not used.
        record->GetDisplayType();
        CParameterKR4* added = record.get();
        // A duplicate fails the test, but the remaining indices are still added. If P700.0 exists
        // already and the spec has three indices, 700.1 and 700.2 go in and 700.1 is returned.
        if (!kr4.Add(std::move(record))) {
            ADD_FAILURE() << "target P" << spec.number << "." << index << " added twice";
            continue;
        }
        if (first == nullptr) first = added;
    }
    // When every index was a duplicate, the record from the earlier call is returned, so the
    // caller still gets a valid reference.
    return first != nullptr ? *first : K4(spec.number);
}

// For tests that only need the targets to exist: everything but the number comes from the defaults
// of TargetSpec.
void ConvertFixture::Targets(std::initializer_list<int> numbers) {
    for (const int number : numbers) Target({.number = number});
}

// A missing record throws instead of giving null, so a mistyped number ends the test with the key
// in the message. The method is const, yet the record it returns can be changed.
CParameterKR3& ConvertFixture::K3(int number, int index) const {
    CParameterKR3* record = kr3.Find(KeyOf(number, index));
    if (record == nullptr) throw std::out_of_range("no source " + KeyOf(number, index));
    return *record;
}

// The counterpart for targets; Target, SourceList and LinkList also rely on it and pass its
// exception on.
CParameterKR4& ConvertFixture::K4(int number, int index) const {
    CParameterKR4* record = kr4.Find(KeyOf(number, index));
    if (record == nullptr) throw std::out_of_range("no target " + KeyOf(number, index));
    return *record;
}

// Numbers of the source records noted in a target's log information, in the order of that list.
// Repeated entries stay, and the index is dropped: records 1120.0 and 1120.1 would both appear as
// 1120.
std::vector<int> ConvertFixture::SourceList(int number, int index) const {
    std::vector<int> numbers;
    for (const CParameterKR3* record : *K4(number, index).loginfo().ColKR3Objects()) {
        numbers.push_back(record->number());
    }
    return numbers;
}

// Works like SourceList, but on the target records noted in the log information of this target.
std::vector<int> ConvertFixture::LinkList(int number, int index) const {
    std::vector<int> numbers;
    for (const CParameterKR4* record : *K4(number, index).loginfo().ColKR4Objects()) {
        numbers.push_back(record->number());
    }
    return numbers;
}

// Each call uses a new engine, so nothing is carried over inside it, but the records remain: a
// second call starts from what the first one left in them. The engine gets pointers to the
// fixture's own collections, and both are set before the conversion starts.
void ConvertFixture::Run() {
    CConvert engine;
    engine.SetColKR3(&kr3);
    engine.SetColKR4(&kr4);
    engine.ConvertKR4S();
}

// Same set-up as Run, differing only in the conversion that is called.
void ConvertFixture::RunVector() {
    CConvert engine;
    engine.SetColKR3(&kr3);
    engine.SetColKR4(&kr4);
    engine.ConvertKR4V();
}

// Adds the whole catalogue except the listed numbers. A test that wants its own P6 passes 6 in
// withoutSources and adds it with Source; without that, the second P6 would be refused as a
// duplicate and fail the test. Listed numbers that the catalogue does not have are ignored.
void AddFullCatalogue(ConvertFixture& f, const std::vector<int>& withoutSources,
                      const std::vector<int>& withoutTargets) {
    // True for a number that is to be left out.
    const auto left = [](const std::vector<int>& numbers, int number) {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    // Sources: number, value, default text (the default fixes the format).
    struct SourceRow {
        int number;
        // Equal to the default except for P4, P82 to P85 and P922; P4, for example, has "0.30"
        // against "0.00".
        const char* value;
        const char* def;
    };
    // Rows hold only numbers and literals, so one static table serves all calls.
    static const SourceRow kSources[] = {
        {1, "0", "0"},          {2, "10.0", "10.0"},    {3, "10.0", "10.0"},
        {4, "0.30", "0.00"},    {5, "5.00", "5.00"},    {6, "0", "0"},
        {7, "0", "0"},          {9, "1", "1"},          {11, "0", "0"},
        {12, "0.00", "0.00"},   {13, "50.00", "50.00"}, {14, "0.00", "0.00"},
        {15, "0", "0"},         {16, "0", "0"},         {17, "1", "1"},
        {18, "0", "0"},         {21, "0.00", "0.00"},   {22, "50.00", "50.00"},
        {23, "0", "0"},         {24, "0", "0"},         {27, "0.00", "0.00"},
        {28, "0.00", "0.00"},   {29, "0.00", "0.00"},   {31, "5.00", "5.00"},
        {32, "5.00", "5.00"},   {33, "10.0", "10.0"},   {34, "10.0", "10.0"},
        {41, "5.00", "5.00"},   {42, "10.00", "10.00"}, {43, "15.00", "15.00"},
        {44, "20.00", "20.00"}, {45, "0", "0"},         {46, "25.00", "25.00"},
        {47, "30.00", "30.00"}, {48, "35.00", "35.00"}, {50, "0", "0"},
        {51, "1", "1"},         {52, "2", "2"},         {53, "0", "0"},
        {61, "6", "6"},         {62, "0", "0"},         {63, "0.0", "0.0"},
        {64, "0.0", "0.0"},     {65, "1.0", "1.0"},     {66, "0", "0"},
        {73, "0", "0"},         {74, "1", "1"},         {76, "4", "4"},
        {77, "0", "0"},         {78, "100", "100"},     {79, "0", "0"},
        {81, "50.00", "50.00"}, {82, "1395", "0"},      {83, "3.20", "0.00"},
        {84, "230", "0"},       {85, "0.75", "0.00"},   {86, "150", "150"},
        {89, "0.00", "0.00"},   {91, "0", "0"},         {92, "6", "6"},
        {93, "0", "0"},         {94, "50.00", "50.00"}, {95, "0", "0"},
        {101, "0", "0"},        {121, "1", "1"},        {122, "1", "1"},
        {123, "1", "1"},        {124, "1", "1"},        {125, "1", "1"},
        {201, "0", "0"},        {910, "0", "0"},        {922, "3.05", "0.00"},
    };
    // No index is passed, so each row gives a single record at the default index of Source.
    for (const SourceRow& row : kSources) {
        if (!left(withoutSources, row.number)) f.Source(row.number, row.value, row.def);
    }

    using enum TargetFormat;
    // Designated initializers must follow the order in which TargetSpec declares its fields, so a
    // new row has to name them in the same order as the rows here. No row sets .value: the
    // catalogue's targets start with their defaults alone, and no request for user input is set on
    // them.
    const std::vector<TargetSpec> targets = {
        // Rules 1 to 14
        {.number = 5, .format = Enum, .upper = "29", .def = "21"},
        {.number = 1120, .decimals = 2, .upper = "650", .def = "10.00", .indices = 3},
        {.number = 1121, .decimals = 2, .upper = "650", .def = "10.00", .indices = 3},
        {.number = 1135, .decimals = 2, .upper = "600", .def = "5.00", .indices = 3},
        {.number = 1130, .decimals = 2, .upper = "40", .def = "0.00", .indices = 3},
        {.number = 1131, .decimals = 2, .upper = "40", .def = "0.00", .indices = 3},
        {.number = 1132, .decimals = 2, .upper = "40", .def = "0.00", .indices = 3},
        {.number = 1133, .decimals = 2, .upper = "40", .def = "0.00", .indices = 3},
        {.number = 1040,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "5.00",
         .indices = 3},
        {.number = 701, .format = Enum, .upper = "99", .def = "1", .indices = 3},
        {.number = 702, .format = Enum, .upper = "99", .def = "12", .indices = 3},
        {.number = 703, .format = Enum, .upper = "99", .def = "9", .indices = 3},
        {.number = 1000, .format = Enum, .upper = "77", .def = "2", .indices = 3},
        {.number = 700, .format = Enum, .upper = "6", .def = "2", .indices = 3},
        // Rules 15 to 42
        {.number = 3, .format = Enum, .upper = "4", .def = "1"},
        {.number = 1031, .format = Enum, .upper = "1", .def = "0", .indices = 3},
        {.number = 1080, .decimals = 2, .upper = "650", .def = "0.00", .indices = 3},
        {.number = 1082, .decimals = 2, .upper = "650", .def = "50.00", .indices = 3},
        {.number = 1091, .decimals = 2, .upper = "650", .def = "0.00", .indices = 3},
        {.number = 1210, .format = Enum, .upper = "6", .def = "1"},
        {.number = 1200, .format = Enum, .upper = "6", .def = "0"},
        {.number = 1134, .format = Enum, .upper = "1", .def = "0", .indices = 3},
        {.number = 758,
         .decimals = 1,
         .lower = "-99999",
         .upper = "99999",
         .def = "0.0",
         .indices = 2},
        {.number = 760,
         .decimals = 1,
         .lower = "-99999",
         .upper = "99999",
         .def = "100.0",
         .indices = 2},
        {.number = 761, .decimals = 1, .upper = "20", .def = "0.0", .indices = 2},
        {.number = 757, .decimals = 2, .upper = "20", .def = "0.00", .indices = 2},
        {.number = 756, .format = Enum, .upper = "4", .def = "0", .indices = 2},
        {.number = 1071, .format = Text, .def = "1:0", .indices = 3, .connectorIn = true},
        {.number = 1092, .decimals = 2, .upper = "650", .def = "0.00", .indices = 3},
        {.number = 1093, .decimals = 2, .upper = "650", .def = "0.00", .indices = 3},
        {.number = 1094, .decimals = 2, .upper = "650", .def = "0.00", .indices = 3},
        {.number = 1058, .decimals = 2, .upper = "650", .def = "5.00", .indices = 3},
        {.number = 1059, .decimals = 2, .upper = "650", .def = "5.00", .indices = 3},
        {.number = 1060, .decimals = 2, .upper = "650", .def = "10.00", .indices = 3},
        {.number = 1061, .decimals = 2, .upper = "650", .def = "10.00", .indices = 3},
        {.number = 1001,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "0.00",
         .indices = 3},
        {.number = 1002,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "5.00",
         .indices = 3},
        {.number = 1003,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "10.00",
         .indices = 3},
        {.number = 1004,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "15.00",
         .indices = 3},
        {.number = 1005,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "20.00",
         .indices = 3},
        {.number = 1006,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "25.00",
         .indices = 3},
        {.number = 1007,
         .decimals = 2,
         .lower = "-650",
         .upper = "650",
         .def = "30.00",
         .indices = 3},
        // Rules 43 to 64
        {.number = 731, .format = Text, .def = "52:3", .indices = 3, .binectorIn = true},
        {.number = 1215, .format = Enum, .upper = "1", .def = "0"},
        {.number = 1216, .decimals = 1, .upper = "20", .def = "1.0"},
        {.number = 1217, .decimals = 1, .upper = "20", .def = "1.0"},
        {.number = 2170, .decimals = 1, .upper = "400", .def = "100.0", .indices = 3},
        {.number = 1236, .upper = "250", .def = "0"},
        {.number = 1232, .upper = "250", .def = "100", .indices = 3},
        {.number = 1233, .upper = "250", .def = "0"},
        {.number = 335, .format = Enum, .upper = "3", .def = "0", .indices = 3},
        {.number = 1800, .upper = "16", .def = "4"},
        {.number = 1300, .format = Enum, .upper = "23", .def = "0", .indices = 3},
        {.number = 1310, .upper = "250", .def = "50", .indices = 3},
        {.number = 1312, .upper = "250", .def = "0", .indices = 3},
        {.number = 10, .format = Enum, .upper = "30", .def = "0"},
        {.number = 310, .decimals = 2, .upper = "650", .def = "50.00", .indices = 3},
        {.number = 311, .upper = "40000", .def = "0", .indices = 3},
        {.number = 305, .decimals = 2, .upper = "10000", .def = "3.25", .indices = 3},
        {.number = 304, .upper = "2000", .def = "230", .indices = 3},
        {.number = 307, .decimals = 2, .upper = "2000", .def = "0.75", .indices = 3},
        {.number = 610, .format = Enum, .upper = "2", .def = "2", .indices = 3},
        {.number = 640, .decimals = 1, .upper = "400", .def = "150.0", .indices = 3},
        {.number = 350, .decimals = 5, .upper = "300", .def = "4.00000", .indices = 3},
        // Rules 65 to 84
        {.number = 2011, .upper = "31", .def = "0", .indices = 2},
        {.number = 2010, .format = Enum, .upper = "9", .def = "6", .indices = 2},
        {.number = 2014, .upper = "65535", .def = "0", .indices = 2},
        {.number = 2000, .decimals = 2, .upper = "650", .def = "50.00"},
        {.number = 2009, .format = Enum, .upper = "1", .def = "0", .indices = 2},
        {.number = 100, .format = Enum, .upper = "2", .def = "0"},
        {.number = 840, .format = Text, .def = "722:0", .indices = 3, .binectorIn = true},
        {.number = 1113, .format = Text, .def = "722:1", .indices = 3, .binectorIn = true},
        {.number = 1055, .format = Text, .def = "0:0", .indices = 3, .binectorIn = true},
        {.number = 1035, .format = Text, .def = "19:13", .indices = 3, .binectorIn = true},
        {.number = 1036, .format = Text, .def = "19:14", .indices = 3, .binectorIn = true},
        {.number = 1110, .format = Text, .def = "1:0", .indices = 3, .binectorIn = true},
        {.number = 2200, .format = Text, .def = "0:0", .indices = 3, .binectorIn = true},
        {.number = 2280, .decimals = 3, .upper = "65", .def = "3.000"},
        {.number = 2285, .decimals = 3, .upper = "60", .def = "0.000"},
        {.number = 2271, .format = Enum, .upper = "1", .def = "0"},
        {.number = 927, .format = Bits, .upper = "15", .def = "0000000000001111"},
        {.number = 2104, .format = Text, .def = "0:0", .indices = 3, .binectorIn = true},
        {.number = 970, .format = Enum, .upper = "30", .def = "0"},
        {.number = 3900, .format = Enum, .upper = "3", .def = "0"},
    };
    // Leaving out a number drops all its indices: 1120 in withoutTargets removes 1120.0 to 1120.2
    // together.
    for (const TargetSpec& spec : targets) {
        if (!left(withoutTargets, spec.number)) f.Target(spec);
    }
}

}  // namespace paramorph::testing

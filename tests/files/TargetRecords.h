#pragma once

#include <memory>
#include <string>

#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/ParameterSet.h"
#include "model/ValueFormat.h"

namespace paramorph::testing {

// What a test target record holds; set the parts that matter, chained.
struct TargetSpec {
    int number = 0;
    int index = 0;
    std::string value;  // the value text as the record holds it
    int status = ParTypeNotConverted;
    std::string unit;
    std::string name;
    std::string indexText;
    std::string enumText;
    bool readOnly = false;
    std::string note;

    TargetSpec& Number(int v) {
        number = v;
        return *this;
    }
    TargetSpec& Index(int v) {
        index = v;
        return *this;
    }
    TargetSpec& Value(std::string v) {
        value = std::move(v);
        return *this;
    }
    TargetSpec& Status(int v) {
        status = v;
        return *this;
    }
    TargetSpec& Unit(std::string v) {
        unit = std::move(v);
        return *this;
    }
    TargetSpec& Name(std::string v) {
        name = std::move(v);
        return *this;
    }
    TargetSpec& IndexText(std::string v) {
        indexText = std::move(v);
        return *this;
    }
    TargetSpec& EnumText(std::string v) {
        enumText = std::move(v);
        return *this;
    }
    TargetSpec& ReadOnly(bool v) {
        readOnly = v;
        return *this;
    }
    TargetSpec& Note(std::string v) {
        note = std::move(v);
        return *this;
    }
};

// A target record holding exactly the given texts (text format, so the value text is kept
// as given).
inline std::unique_ptr<CParameterKR4> MakeTarget(const TargetSpec& spec) {
    auto record = std::make_unique<CParameterKR4>();
    record->SetIdentity(spec.number, spec.index);
    record->SetDataType(FormatText);
    record->SetValue(ParValue::Text(spec.value));
    record->SetDimension(spec.unit);
    record->SetText(spec.name);
    record->SetIndexText(spec.indexText);
    record->SetValueText(spec.enumText);
    if (spec.readOnly) record->SetReadOnly(true);
    if (!spec.readOnly) record->loginfo().SetParType(spec.status);
    record->loginfo().SetLogText(spec.note);
    return record;
}

inline std::unique_ptr<CParameterKR3> MakeSource(int number, int index, const std::string& value,
                                                 const std::string& unit, const std::string& name) {
    auto record = std::make_unique<CParameterKR3>();
    record->SetIdentity(number, index);
    record->SetSDefault("a:b");  // text format: the value text is kept as given
    record->SetSValue(value);
    record->SetDimension(unit);
    record->SetText(name);
    return record;
}

}  // namespace paramorph::testing

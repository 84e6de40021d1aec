#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/CopyOnWrite.h"
#include "model/ParValue.h"

namespace paramorph {

// What the description of a source parameter number says: the same for every index of the
// number. The records of one number share one (the loader describes a number once); a setter
// of a record whose description is shared gives that record a copy of its own first.
struct KR3Description {
    std::string text;
    std::string dimension;
    bool isIndexed = false;
    bool readOnly = false;
};

// Record of one parameter value of the generation-3 (source) drive.
// Property names as the system uses them; a setter is "Set" + the property name with its
// first letter in upper case (key -> SetKey, isIndexed -> SetIsIndexed, default -> SetDefault).
// Refused data never throws: the record sets BadValue.
class CParameterKR3 {
public:
    CParameterKR3() = default;

    const std::string& key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    std::int32_t number() const { return number_; }
    void SetNumber(std::int32_t number) { number_ = number; }
    std::int32_t index() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    // Convenience for loaders: number, index and the key "number.index" together.
    void SetIdentity(std::int32_t number, std::int32_t index);

    bool isIndexed() const { return description_->isIndexed; }
    void SetIsIndexed(bool v) { OwnDescription().isIndexed = v; }

    // Value: stores the value and formats it into SValue by DataType.
    const ParValue& Value() const { return value_; }
    void SetValue(ParValue value);

    // SValue: stores the trimmed text and parses it into Value by DataType. The text is
    // kept as given (not reformatted), also when it cannot be parsed.
    const std::string& SValue() const { return sValue_; }
    // `separator`: the decimal separator of a text in the user's locale (see
    // DetectDecimalSeparator); the program's own texts carry the full stop.
    void SetSValue(std::string_view text, char separator = '.');

    // True when the value could not be read, and also when the record's description or default
    // came from a damaged description file (DescriptionDamaged): a value read by an unsure
    // description feeds no conversion.
    bool BadValue() const { return badValue_ || descriptionDamaged_; }

    // Set by the loader: the record's description or default came from a damaged part of a
    // description file (or the file lacked it). Not part of the value: TakeValueOf leaves it.
    bool DescriptionDamaged() const { return descriptionDamaged_; }
    void SetDescriptionDamaged(bool v) { descriptionDamaged_ = v; }

    // For readers that refuse a value text before the record sees it (one that does not fit the
    // format, or holds control characters): SValue keeps `text` (trimmed), Value becomes empty
    // and the record is marked bad.
    void RefuseSValue(std::string_view text);

    // default: stores the value and formats it into SDefault.
    const ParValue& Default() const { return default_; }
    void SetDefault(ParValue value);

    // SDefault: stores the trimmed text, derives DataType from it (SetDataTypeFromDefault)
    // and parses it into default. Write SDefault before SValue or Value.
    const std::string& SDefault() const { return sDefault_; }
    void SetSDefault(std::string_view text, char separator = '.');

    bool IsDefault() const { return isDefault_; }
    void SetIsDefault(bool v) { isDefault_ = v; }

    const std::string& text() const { return description_->text; }
    void SetText(std::string text) { OwnDescription().text = std::move(text); }

    std::int32_t DataType() const { return dataType_; }
    void SetDataType(std::int32_t dataType) { dataType_ = dataType; }

    bool ReadOnly() const { return description_->readOnly; }
    void SetReadOnly(bool v) { OwnDescription().readOnly = v; }

    const std::string& dimension() const { return description_->dimension; }
    void SetDimension(std::string dimension) { OwnDescription().dimension = std::move(dimension); }

    // The description of the record's number (shared with the other indices of the number).
    const KR3Description& description() const { return *description_; }
    // For loaders: the record shares the description of `described`, a record of the same
    // number (text, unit, flags; not the default, which each index has of its own).
    void ShareDescriptionOf(const CParameterKR3& described) {
        description_ = described.description_;
    }

    // Format code from a (trimmed) default text: ":" -> 7; no "." -> 1; else the count of
    // characters after the first "." (1..5 -> 2..6, 0 or more than 5 -> 0).
    static std::int32_t DataTypeFromDefaultText(std::string_view trimmedDefault);

    // Takes the value of `other` as it is (value, its text, the flags that follow it): the
    // same parameter loaded again with other description texts keeps what was read.
    void TakeValueOf(const CParameterKR3& other) {
        value_ = other.value_;
        sValue_ = other.sValue_;
        badValue_ = other.badValue_;
        isDefault_ = other.isDefault_;
    }

private:
    void SetDataTypeFromDefault(std::string_view trimmedDefault);
    void AfterConversion(bool succeeded);
    // The description, copied first when other records share it.
    KR3Description& OwnDescription() { return description_.Own(); }

    std::string key_;
    std::string sValue_;
    std::string sDefault_;
    ParValue value_;
    ParValue default_;
    CopyOnWrite<KR3Description> description_;
    std::int32_t number_ = 0;
    std::int32_t index_ = 0;
    std::int32_t dataType_ = 0;
    bool badValue_ = false;
    bool isDefault_ = false;
    bool descriptionDamaged_ = false;
};

}  // namespace paramorph

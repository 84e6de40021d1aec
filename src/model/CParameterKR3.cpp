/*
 * Keeps a source record's value and default each as a typed value and as text, converting one form
 * into the other by the record's data type. The setters end in AfterConversion, which sets the bad
 * flag and compares the two texts.
 */
#include "model/CParameterKR3.h"

#include "model/RecordKey.h"
#include "model/ValueFormat.h"

namespace paramorph {

void CParameterKR3::SetIdentity(std::int32_t number, std::int32_t index) {
    number_ = number;
    index_ = index;
    RecordKeyBuffer key;
    key_.assign(key.Make(number, index));
}

void CParameterKR3::AfterConversion(bool succeeded) {
    if (succeeded) {
        badValue_ = false;
        // Texts are compared, not numbers, so "1.0" and "1.00" differ. After a failure the flag
        // keeps its earlier state.
        isDefault_ = sDefault_ == sValue_;
    } else {
        badValue_ = true;
    }
}

void CParameterKR3::SetValue(ParValue value) {
    value_ = std::move(value);
    AfterConversion(FormatValue(dataType_, value_, sValue_));
}

void CParameterKR3::SetSValue(std::string_view text, char separator) {
    sValue_.assign(TrimSpaces(text));
    AfterConversion(ParseValueSource(dataType_, sValue_, value_, separator));
}

void CParameterKR3::RefuseSValue(std::string_view text) {
    sValue_.assign(TrimSpaces(text));
    value_ = ParValue();
    AfterConversion(false);
}

void CParameterKR3::SetDefault(ParValue value) {
    default_ = std::move(value);
    AfterConversion(FormatValue(dataType_, default_, sDefault_));
}

void CParameterKR3::SetSDefault(std::string_view text, char separator) {
    sDefault_.assign(TrimSpaces(text));
    // The type must be derived first, since the parse below reads the default by it.
    SetDataTypeFromDefault(sDefault_);
    AfterConversion(ParseValueSource(dataType_, sDefault_, default_, separator));
}

std::int32_t CParameterKR3::DataTypeFromDefaultText(std::string_view trimmedDefault) {
    if (trimmedDefault.find(':') != std::string_view::npos) return FormatText;
    const std::size_t dot = trimmedDefault.find('.');
    if (dot == std::string_view::npos) return FormatInteger;
    // For "12.50" the size is 5 and the dot is at 2, which leaves 2 decimals and code 3.
    const std::size_t decimals = trimmedDefault.size() - dot - 1;
    if (decimals >= 1 && decimals <= 5) return static_cast<std::int32_t>(decimals) + 1;
    return FormatNone;
}

void CParameterKR3::SetDataTypeFromDefault(std::string_view trimmedDefault) {
    dataType_ = DataTypeFromDefaultText(trimmedDefault);
}

}  // namespace paramorph

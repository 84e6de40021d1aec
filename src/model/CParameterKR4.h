#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEnumBitText.h"
#include "model/CLogInfo.h"
#include "model/CopyOnWrite.h"
#include "model/ParValue.h"

namespace paramorph {

class EnumTextSource;

// ParType2: the kind of value list of a target parameter.
inline constexpr int ParType2Plain = 0;
inline constexpr int ParType2Enumeration = 1;  // one value text per value
inline constexpr int ParType2BitField = 2;     // a text for each state of each bit

// DisplayType: how the target grid shows a row (see GetDisplayType).
inline constexpr int DisplayTypePlain = 0;
inline constexpr int DisplayTypeReadOnly = 1;
inline constexpr int DisplayTypeBinectorIn = 2;
inline constexpr int DisplayTypeConnectorIn = 3;

// What the description of a target parameter number says: the same for every index of the
// number. The records of one number share one (the loader describes a number once); a setter
// of a record whose description is shared gives that record a copy of its own first.
struct KR4Description {
    std::string text;
    std::string dimension;
    std::string sLowerLimit;
    std::string sUpperLimit;
    ParValue lowerLimit = ParValue::Int16(0);
    ParValue upperLimit = ParValue::Int16(0);
    EnumTextSource* enumTextSource = nullptr;
    std::int32_t dataType = 0;
    std::int32_t dataType2 = 0;
    std::int32_t displayType = 0;
    std::int32_t parType2 = 0;
    std::int32_t numberOfEnumLines = 0;
    std::int32_t ptrFirstEnumText = 0;
    std::int32_t noOfDecimalDigits = 0;
    bool isIndexed = false;
    bool readOnly = false;
    bool isBinectorIn = false;
    bool isConnectorIn = false;
    bool isBinectorOut = false;
    bool isConnectorOut = false;
};

// Record of one parameter value of the generation-4 (target) drive.
// Property names as the system uses them; a setter is "Set" + the property name with its
// first letter in upper case (key -> SetKey, ptrFirstEnumText -> SetPtrFirstEnumText,
// default -> SetDefault). Refused data never throws: the record sets BadValue and FaultText.
class CParameterKR4 {
public:
    CParameterKR4();

    const std::string& key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    std::int32_t number() const { return number_; }
    void SetNumber(std::int32_t number) { number_ = number; }
    std::int32_t index() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    // Convenience for loaders: number, index and the key "number.index" together.
    void SetIdentity(std::int32_t number, std::int32_t index);

    std::int32_t indexCount() const { return indexCount_; }
    void SetIndexCount(std::int32_t v) { indexCount_ = v; }
    bool isIndexed() const { return description_->isIndexed; }
    void SetIsIndexed(bool v) { OwnDescription().isIndexed = v; }
    bool isExpanded() const { return isExpanded_; }
    void SetIsExpanded(bool v) { isExpanded_ = v; }

    // Value: store; format into SValue; on success BadValue false, IsDefault updated,
    // valueText read, UserInputRequested false; on failure BadValue true. No limit check.
    // A text that is no number under a numeric format (a rule's message) shows as SValue but
    // is no decision: IsDefault false, valueText empty, UserInputRequested unchanged.
    const ParValue& Value() const { return value_; }
    void SetValue(ParValue value);

    // SValue: the input path (editors, taking over defaults): trim, parse, refuse with
    // FaultText "Eingabe fehlerhaft" / "Wert < Min" / "Wert > Max", keep the old value
    // when refused; read-only records take any parsable text without limit check.
    const std::string& SValue() const { return sValue_; }
    // `separator`: the decimal separator of a text in the user's locale (see
    // DetectDecimalSeparator); the program's own texts carry the full stop.
    void SetSValue(std::string_view text, char separator = '.');

    bool BadValue() const { return badValue_; }

    // Set by the loader: the record's description or default came from a damaged part of a
    // description file (or the file lacked it), so whatever it holds needs attention.
    bool DescriptionDamaged() const { return descriptionDamaged_; }
    void SetDescriptionDamaged(bool v) { descriptionDamaged_ = v; }

    const ParValue& Default() const { return default_; }
    void SetDefault(ParValue value);
    const std::string& SDefault() const { return sDefault_; }
    void SetSDefault(std::string_view text, char separator = '.');

    bool IsDefault() const { return isDefault_; }
    void SetIsDefault(bool v) { isDefault_ = v; }

    const std::string& text() const { return description_->text; }
    void SetText(std::string text) { OwnDescription().text = std::move(text); }
    const std::string& IndexText() const { return indexText_; }
    void SetIndexText(std::string text) { indexText_ = std::move(text); }

    std::int32_t DataType() const { return description_->dataType; }
    void SetDataType(std::int32_t v) { OwnDescription().dataType = v; }
    // DataType2: store; derive DataType (SetDataTypeFromDataType2). Write
    // NoOfDecimalDigits first.
    std::int32_t DataType2() const { return description_->dataType2; }
    void SetDataType2(std::int32_t v);

    std::int32_t DisplayType() const { return description_->displayType; }
    void SetDisplayType(std::int32_t v) { OwnDescription().displayType = v; }

    bool UserInputRequested() const { return userInputRequested_; }
    void SetUserInputRequested(bool v) { userInputRequested_ = v; }

    // ReadOnly: store; if true, UserInputRequested = false and loginfo().ParType() = 5.
    bool ReadOnly() const { return description_->readOnly; }
    void SetReadOnly(bool v);

    std::int32_t ParType2() const { return description_->parType2; }
    void SetParType2(std::int32_t v) { OwnDescription().parType2 = v; }

    // Limits: store; format into SLowerLimit / SUpperLimit; BadValue = not succeeded.
    const ParValue& LowerLimit() const { return description_->lowerLimit; }
    void SetLowerLimit(ParValue v);
    const ParValue& UpperLimit() const { return description_->upperLimit; }
    void SetUpperLimit(ParValue v);

    // Text form of the limits; the reader returns it as a text ParValue, the writer stores
    // the text form (ParValue::AsText) of what it is given.
    ParValue SLowerLimit() const { return ParValue::Text(description_->sLowerLimit); }
    void SetSLowerLimit(const ParValue& v) { OwnDescription().sLowerLimit = v.AsText(); }
    ParValue SUpperLimit() const { return ParValue::Text(description_->sUpperLimit); }
    void SetSUpperLimit(const ParValue& v) { OwnDescription().sUpperLimit = v.AsText(); }
    // The same texts without the ParValue wrapper.
    const std::string& SLowerLimitText() const { return description_->sLowerLimit; }
    const std::string& SUpperLimitText() const { return description_->sUpperLimit; }

    std::int32_t numberOfEnumLines() const { return description_->numberOfEnumLines; }
    void SetNumberOfEnumLines(std::int32_t v) { OwnDescription().numberOfEnumLines = v; }
    std::int32_t ptrFirstEnumText() const { return description_->ptrFirstEnumText; }
    void SetPtrFirstEnumText(std::int32_t v) { OwnDescription().ptrFirstEnumText = v; }
    const std::string& valueText() const { return valueText_; }
    void SetValueText(std::string v) { valueText_ = std::move(v); }
    std::int16_t FileNrParText() const { return fileNrParText_; }
    void SetFileNrParText(std::int16_t v) { fileNrParText_ = v; }

    bool IsBinectorIn() const { return description_->isBinectorIn; }
    void SetIsBinectorIn(bool v) { OwnDescription().isBinectorIn = v; }
    bool IsConnectorIn() const { return description_->isConnectorIn; }
    void SetIsConnectorIn(bool v) { OwnDescription().isConnectorIn = v; }
    bool IsBinectorOut() const { return description_->isBinectorOut; }
    void SetIsBinectorOut(bool v) { OwnDescription().isBinectorOut = v; }
    bool IsConnectorOut() const { return description_->isConnectorOut; }
    void SetIsConnectorOut(bool v) { OwnDescription().isConnectorOut = v; }

    std::int32_t NoOfDecimalDigits() const { return description_->noOfDecimalDigits; }
    void SetNoOfDecimalDigits(std::int32_t v) { OwnDescription().noOfDecimalDigits = v; }

    // Reason of the last refused input: "", "Eingabe fehlerhaft", "Wert < Min", "Wert > Max".
    const std::string& FaultText() const { return *faultText_; }

    CLogInfo& loginfo() { return loginfo_; }
    const CLogInfo& loginfo() const { return loginfo_; }

    const std::string& dimension() const { return description_->dimension; }
    void SetDimension(std::string v) { OwnDescription().dimension = std::move(v); }

    // Value texts of an enumeration (one line per value) or bit field (one line per bit),
    // read afresh from the text file; reopens the file by path when the handle is closed.
    std::vector<CEnumBitText> GetEnumBitTexts();

    // DisplayType = 1 read-only, else 2 binector input, else 3 connector input, else 0.
    void GetDisplayType();

    // Where value texts are read from (set by the loader); nullptr = no value texts.
    EnumTextSource* enumTextSource() const { return description_->enumTextSource; }
    void SetEnumTextSource(EnumTextSource* source) { OwnDescription().enumTextSource = source; }

    // The description of the record's number (shared with the other indices of the number).
    const KR4Description& description() const { return *description_; }
    // For loaders: a record not yet described takes the description of its number from
    // `described`, a fresh record of the same number that was described: shared, not copied,
    // with what describing set on the record itself (BadValue from the limits, the status and
    // UserInputRequested of a read-only record, the text file handle).
    void TakeDescriptionOf(const CParameterKR4& described);

    // Limit check of the input path: BadValue = false; codes outside 1..6 (and our 9..11)
    // are accepted without touching FaultText; below/above sets BadValue and FaultText;
    // within clears FaultText. Public so the numeric editor can check before writing.
    bool CheckLimits(const ParValue& value);

    // Text of the current enumeration value (trimmed), "" when not an enumeration value.
    // Reopens the text file by path when the handle has been closed.
    std::string ReadValueText();

    // Everything an edit, taking over the default, a decision or a conversion changes in a
    // record: the value with its text forms, the status, the note of its log entry, the flags
    // that follow the value and the reason of the last refused input. Taken and put back whole
    // (undo, a change of language).
    struct ValueState {
        ParValue value;
        std::string sValue;
        std::string valueText;
        const std::string* faultText = nullptr;
        int parType = 0;
        std::string note;  // loginfo().LogText()
        bool badValue = false;
        bool isDefault = false;
        bool userInputRequested = false;
        friend bool operator==(const ValueState&, const ValueState&) = default;
    };
    ValueState CaptureValueState() const;
    // Puts a captured state back as it was, without parsing or checking it again.
    void RestoreValueState(const ValueState& state);

private:
    void SetDataTypeFromDataType2();
    // The description, copied first when other records share it.
    KR4Description& OwnDescription() { return description_.Own(); }
    void SetFault(const std::string* text) { faultText_ = text; }
    // Reads one field, reopening the file once per call if the handle is closed.
    // `reopened` holds the reopened handle (closed by the caller).
    bool ReadField(std::int64_t position, std::string& field,
                   std::optional<std::int16_t>& reopened);

    std::string key_;
    std::string sValue_;
    std::string sDefault_;
    std::string indexText_;
    std::string valueText_;
    ParValue value_;
    ParValue default_;
    CLogInfo loginfo_;
    CopyOnWrite<KR4Description> description_;
    const std::string* faultText_;  // one of the fixed texts, see the .cpp
    std::int32_t number_ = 0;
    std::int32_t index_ = 0;
    std::int32_t indexCount_ = 0;
    std::int16_t fileNrParText_ = 0;
    bool isExpanded_ = false;
    bool badValue_ = false;
    bool isDefault_ = false;
    bool userInputRequested_ = true;
    bool descriptionDamaged_ = false;
};

}  // namespace paramorph

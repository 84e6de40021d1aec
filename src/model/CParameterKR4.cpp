/*
 * Holds a target record's value, default and limits, checks input against them, and reads the
 * texts of enumeration values and bits from an external text source. SetValue formats a typed
 * value without a limit check, while SetSValue parses text, checks the limits and then commits.
 * Both look up the value text once the new value is stored. Description fields sit in a
 * copy-on-write object shared between records, so writers go through OwnDescription. The text
 * lookups share ReadField, which may reopen the text file once per batch, and the caller closes
 * what was reopened.
 */
#include "model/CParameterKR4.h"

#include <cmath>

#include "model/EnumTextSource.h"
#include "model/RecordKey.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

// FaultText takes one of these; the record keeps a pointer so it stays small.
const std::string kNoFault;
const std::string kFaultInput(FaultTextInput);
const std::string kFaultBelowMin(FaultTextBelowMin);
const std::string kFaultAboveMax(FaultTextAboveMax);

constexpr std::int64_t kEnumSlot = 34;  // 32-byte text field plus line end

}  // namespace

CParameterKR4::CParameterKR4() : faultText_(&kNoFault) {}

// Shares the description object instead of copying it, and takes along the flags and file number
// kept in the record itself. Identity, value, default and the log note stay as they are.
void CParameterKR4::TakeDescriptionOf(const CParameterKR4& described) {
    description_ = described.description_;
    badValue_ = described.badValue_;
    userInputRequested_ = described.userInputRequested_;
    loginfo_.SetParType(described.loginfo_.ParType());
    fileNrParText_ = described.fileNrParText_;
}

void CParameterKR4::SetIdentity(std::int32_t number, std::int32_t index) {
    number_ = number;
    index_ = index;
    RecordKeyBuffer key;
    key_.assign(key.Make(number, index));
}

void CParameterKR4::SetValue(ParValue value) {
    value_ = std::move(value);
    // When formatting fails, value_ already holds the new value, while the default flag, value
    // text and user request keep their earlier state.
    if (!FormatValue(DataType(), value_, sValue_)) {
        badValue_ = true;
        return;
    }
    if (IsTextShownAsItself(DataType(), value_)) {
        // A message of a conversion rule under a numeric format: shown as the value text, but
        // it is no value of the format, so the record does not count as decided - whoever
        // waited for the user still waits.
        badValue_ = false;
        isDefault_ = false;
        valueText_.clear();
        return;
    }
    badValue_ = false;
    isDefault_ = sDefault_ == sValue_;
    // Looks the text up by value_, so it has to follow the assignment above.
    valueText_ = ReadValueText();
    userInputRequested_ = false;
}

void CParameterKR4::SetSValue(std::string_view text, char separator) {
    const std::string_view trimmed = TrimSpaces(text);
    // Parsing goes into locals, so that refused text leaves the stored value and its text
    // untouched.
    std::optional<ParValue> parsed;
    std::string normalised;
    if (!ParseValueTarget(DataType(), trimmed, parsed, normalised, separator)) {
        badValue_ = true;
        SetFault(&kFaultInput);
        return;
    }
    // Text that parses but yields no value is stored as an empty value.
    ParValue newValue = parsed ? std::move(*parsed) : ParValue();
    if (ReadOnly()) {
        // Read-only records take any parsable text; nothing else changes.
        badValue_ = false;
        value_ = std::move(newValue);
        sValue_ = std::move(normalised);
        return;
    }
    if (!CheckLimits(newValue)) return;  // old Value and SValue stay
    // Formats without a limit check leave FaultText alone in CheckLimits; an accepted
    // input has no fault, so clear it here.
    SetFault(&kNoFault);
    value_ = std::move(newValue);
    sValue_ = std::move(normalised);
    isDefault_ = sDefault_ == sValue_;
    valueText_ = ReadValueText();
    userInputRequested_ = false;
}

CParameterKR4::ValueState CParameterKR4::CaptureValueState() const {
    ValueState state;
    state.value = value_;
    state.sValue = sValue_;
    state.valueText = valueText_;
    // Copying the pointer is enough for the fault constants of this file, which live as long as
    // the program.
    state.faultText = faultText_;
    state.parType = loginfo_.ParType();
    state.note = loginfo_.LogText();
    state.badValue = badValue_;
    state.isDefault = isDefault_;
    state.userInputRequested = userInputRequested_;
    return state;
}

void CParameterKR4::RestoreValueState(const ValueState& state) {
    value_ = state.value;
    sValue_ = state.sValue;
    valueText_ = state.valueText;
    // A state without a fault pointer leaves the current one in place, so that faultText_ does not
    // become null here.
    if (state.faultText != nullptr) faultText_ = state.faultText;
    loginfo_.SetParType(state.parType);
    loginfo_.SetLogText(state.note);
    badValue_ = state.badValue;
    isDefault_ = state.isDefault;
    userInputRequested_ = state.userInputRequested;
}

void CParameterKR4::SetDefault(ParValue value) {
    default_ = std::move(value);
    if (FormatValue(DataType(), default_, sDefault_)) {
        badValue_ = false;
        isDefault_ = sDefault_ == sValue_;
    } else {
        badValue_ = true;
    }
}

void CParameterKR4::SetSDefault(std::string_view text, char separator) {
    const std::string_view trimmed = TrimSpaces(text);
    std::optional<ParValue> parsed;
    std::string normalised;
    if (ParseValueTarget(DataType(), trimmed, parsed, normalised, separator)) {
        sDefault_ = std::move(normalised);
        if (parsed) default_ = std::move(*parsed);
        badValue_ = false;
        isDefault_ = sDefault_ == sValue_;
    } else {
        sDefault_.assign(trimmed);
        badValue_ = true;
    }
}

void CParameterKR4::SetDataType2(std::int32_t v) {
    // The code must be stored before the call below, which derives the data type from it and, for
    // code 8, from the number of decimals held at that moment.
    OwnDescription().dataType2 = v;
    SetDataTypeFromDataType2();
}

void CParameterKR4::SetDataTypeFromDataType2() {
    KR4Description& d = OwnDescription();
    switch (d.dataType2) {
        case 7:
            d.dataType = FormatText;
            break;
        case 8: {
            // 1..5 decimals give 2..6; 0, 6 and 7 decimals (the field has three bits) give
            // our decimal formats 9..11 so that every float parameter has a value text.
            const int code = DecimalFormatFor(d.noOfDecimalDigits);
            // A number of decimals without a format leaves the data type as it was.
            if (code != FormatNone) d.dataType = code;
            break;
        }
        case 35:
            d.dataType = FormatBits;
            break;
        default:
            d.dataType = FormatInteger;
            break;
    }
}

void CParameterKR4::SetReadOnly(bool v) {
    OwnDescription().readOnly = v;
    // Setting the flag to false does not bring back the earlier status or user request.
    if (v) {
        userInputRequested_ = false;
        loginfo_.SetParType(ParTypeReadOnly);
    }
}

void CParameterKR4::SetLowerLimit(ParValue v) {
    KR4Description& d = OwnDescription();
    d.lowerLimit = std::move(v);
    // The limit text is made with the current data type, and the outcome replaces the bad flag
    // either way.
    badValue_ = !FormatValue(d.dataType, d.lowerLimit, d.sLowerLimit);
}

void CParameterKR4::SetUpperLimit(ParValue v) {
    KR4Description& d = OwnDescription();
    d.upperLimit = std::move(v);
    badValue_ = !FormatValue(d.dataType, d.upperLimit, d.sUpperLimit);
}

// The first matching flag wins: read-only goes before binector input, and that before connector
// input.
void CParameterKR4::GetDisplayType() {
    const KR4Description& d = *description_;
    int displayType = DisplayTypePlain;
    if (d.readOnly)
        displayType = DisplayTypeReadOnly;
    else if (d.isBinectorIn)
        displayType = DisplayTypeBinectorIn;
    else if (d.isConnectorIn)
        displayType = DisplayTypeConnectorIn;
    // Written only on a change, because OwnDescription would otherwise give a record with a shared
    // description its own copy for nothing.
    if (displayType != d.displayType) OwnDescription().displayType = displayType;
}

bool CParameterKR4::CheckLimits(const ParValue& value) {
    badValue_ = false;
    switch (CompareWithLimits(DataType(), value, LowerLimit(), UpperLimit())) {
        case LimitCheck::NotChecked:
            return true;
        case LimitCheck::BelowMin:
            badValue_ = true;
            SetFault(&kFaultBelowMin);
            return false;
        case LimitCheck::AboveMax:
            badValue_ = true;
            SetFault(&kFaultAboveMax);
            return false;
        case LimitCheck::Within:
            break;
    }
    SetFault(&kNoFault);
    return true;
}

// Reads one text field and leaves it empty on failure. The caller passes the same `reopened` to
// all reads of a batch: once it is set, a closed handle is not reopened again, and the caller must
// close that file after the last read.
bool CParameterKR4::ReadField(std::int64_t position, std::string& field,
                              std::optional<std::int16_t>& reopened) {
    field.clear();
    EnumTextSource* const source = enumTextSource();
    if (!source) return false;
    auto result = source->ReadTextField(fileNrParText_, position, field);
    if (result == EnumTextSource::ReadResult::HandleClosed && !reopened) {
        reopened = source->ReopenTargetTextFile();
        if (!reopened) {
            field.clear();
            return false;
        }
        // The new number is kept in the record, so that later reads of the batch use the reopened
        // file directly.
        fileNrParText_ = *reopened;
        field.clear();
        result = source->ReadTextField(fileNrParText_, position, field);
    }
    if (result != EnumTextSource::ReadResult::Ok) {
        field.clear();
        return false;
    }
    return true;
}

std::string CParameterKR4::ReadValueText() {
    const KR4Description& d = *description_;
    if (d.parType2 != ParType2Enumeration || !value_.IsNumber() || !d.enumTextSource) return {};
    const double v = value_.AsDouble();
    // Written as !(v >= 0) so that NaN is refused too. With 4 lines the values 0 to 3 pass, while
    // 4 and 1.5 give an empty text.
    if (!(v >= 0) || v > static_cast<double>(d.numberOfEnumLines) - 1 || v != std::floor(v))
        return {};
    // With the first text at 1000, value 3 is read at 1000 + 34 * 3 = 1102.
    const std::int64_t position =
        static_cast<std::int64_t>(d.ptrFirstEnumText) + kEnumSlot * static_cast<std::int64_t>(v);
    std::optional<std::int16_t> reopened;
    std::string field;
    // The result can be ignored: a failed read leaves the field empty, which gives an empty value
    // text.
    ReadField(position, field, reopened);
    if (reopened) d.enumTextSource->CloseTextFile(*reopened);
    return std::string(TrimSpaces(field));
}

// Returns the lines in file order with untrimmed texts. The first failed read ends the list, and
// the lines read before it are still returned.
std::vector<CEnumBitText> CParameterKR4::GetEnumBitTexts() {
    std::vector<CEnumBitText> lines;
    const KR4Description& d = *description_;
    if (d.numberOfEnumLines < 1 || !d.enumTextSource) return lines;
    std::int64_t p = d.ptrFirstEnumText;
    std::optional<std::int16_t> reopened;
    if (d.parType2 == ParType2Enumeration) {
        for (std::int32_t i = 0; i < d.numberOfEnumLines; ++i) {
            CEnumBitText line;
            if (!ReadField(p, line.Text1, reopened)) break;
            line.Typ = 1;
            line.LineNr = i;
            line.Value = i;
            lines.push_back(std::move(line));
            p += kEnumSlot;
        }
    } else if (d.parType2 == ParType2BitField) {
        // A value that does not convert to an integer shows all bits as 0.
        const std::int32_t current = value_.ToInt32().value_or(0);
        // Each bit takes two slots, state 0 and then state 1, so 6 lines give bits 0 to 2. Bit 2
        // has its texts 136 and 170 bytes after the first one.
        for (std::int32_t b = 0; b < d.numberOfEnumLines / 2; ++b) {
            CEnumBitText line;
            if (!ReadField(p, line.Text1, reopened)) break;
            // A bit whose second text cannot be read is left out entirely.
            if (!ReadField(p + kEnumSlot, line.Text2, reopened)) break;
            line.Typ = 2;
            line.LineNr = b;
            line.Value = IsBitSet(current, b) ? 1 : 0;
            lines.push_back(std::move(line));
            p += 2 * kEnumSlot;
        }
    }
    // Reached after a break as well, so a file reopened during the loop is closed in each case.
    if (reopened) d.enumTextSource->CloseTextFile(*reopened);
    return lines;
}

}  // namespace paramorph

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/ParValue.h"

namespace paramorph {

class Locale;
class CParameterKR4;

// ---------------------------------------------------------------------------------------
// Value format codes (the DataType of a parameter record).
//   0 none, 1 integer, 2..6 decimal number with 1..5 decimals, 7 text,
//   8 bit field text of 16 binary digits (target records only).
// Codes 9..11 are our own additions for floating-point target parameters whose decimal
// count is 0, 6 or 7: decimal numbers with 0, 6 or 7 decimals (64-bit float value,
// full stop). They behave exactly like 2..6 (formatting, parsing, limit check).
// ---------------------------------------------------------------------------------------
inline constexpr int FormatNone = 0;
inline constexpr int FormatInteger = 1;
inline constexpr int FormatDecimal1 = 2;  // ... FormatDecimal1 + 4 = 6 for 5 decimals
inline constexpr int FormatText = 7;
inline constexpr int FormatBits = 8;
inline constexpr int FormatDecimal0 = 9;
inline constexpr int FormatDecimal6 = 10;
inline constexpr int FormatDecimal7 = 11;

// Number of decimals of a decimal format code (2..6, 9..11), else -1.
int DecimalsOfFormat(int dataType);
// Format code for a decimal count 0..7 (1..5 give 2..6; 0, 6, 7 give 9, 10, 11), else 0.
int DecimalFormatFor(int decimals);
// True for the numeric codes that take part in the limit check: 1..6 and 9..11.
bool IsNumericFormat(int dataType);

// The decimal separator of a locale, ',' or '.': converts "5,3" with the locale's conversion;
// a result other than 53 means the comma is the decimal separator. The workflow detects it
// once and passes it wherever a text of the user's locale is read (source files, description
// defaults, typed values); the program's own texts always carry the full stop, which every
// separator accepts.
char DetectDecimalSeparator(const Locale& locale);

// Value to text by format code. The text always carries the full stop. Never throws.
// Empty value -> "" (success). Code 1: integers plainly, floats with at most 15 significant
// digits (ParValue::AsText);
// a text value is accepted if it reads as a number with the full stop.
// Decimal codes: rounded half away from zero to the code's decimals ("0.00" pattern).
// Code 7: text values only (trimmed); numbers fail. Code 8: text trimmed, numbers as
// IntToBitString. Code 0 / unknown: "" (success). Failure leaves `text` empty.
bool FormatValue(int dataType, const ParValue& value, std::string& text);

// True for a text value that is no number under a numeric format (1 to 6, 9 to 11): FormatValue
// shows it as itself (the conversion rules store their messages this way), but it is not a
// value of the format, so a record that holds it has not been given a value.
bool IsTextShownAsItself(int dataType, const ParValue& value);

// Text (already trimmed) to value for source records. On failure `out` is empty.
// `separator` is the only accepted decimal separator besides the full stop ("." in the text is
// replaced by it first); no digit grouping, out-of-range integers fail.
bool ParseValueSource(int dataType, std::string_view text, ParValue& out, char separator);

// Text (already trimmed) to value for target records. `out` is only assigned when a value
// is delivered (it is left alone for the empty text, code 0/unknown codes and on failure).
// `normalised` starts as the given text; decimal codes reformat it, code 8 pads it with
// "0" on the left to 16 characters.
// `separator` as for ParseValueSource.
bool ParseValueTarget(int dataType, std::string_view text, std::optional<ParValue>& out,
                      std::string& normalised, char separator);

// Result of comparing a value with a record's limits (see CParameterKR4::CheckLimits).
enum class LimitCheck { NotChecked, Within, BelowMin, AboveMax };

// Pure limit comparison: codes outside IsNumericFormat are NotChecked; otherwise numeric
// comparison, inclusive bounds, an empty value compares as 0.
LimitCheck CompareWithLimits(int dataType, const ParValue& value, const ParValue& lower,
                             const ParValue& upper);

// The fixed fault texts of target records (used in every interface language).
inline constexpr std::string_view FaultTextInput = "Eingabe fehlerhaft";
inline constexpr std::string_view FaultTextBelowMin = "Wert < Min";
inline constexpr std::string_view FaultTextAboveMax = "Wert > Max";

// ---------------------------------------------------------------------------------------
// Bit helpers. Bit 0 is the least significant bit.
// ---------------------------------------------------------------------------------------

// True when bit `bit` (0..31) of `word` is set; false for other bit numbers.
// Pass 16-bit attribute words as int16_t: they are sign-extended, so bit 15 tests correctly.
bool IsBitSet(std::int32_t word, int bit);

// Bits firstBit..lastBit (0 <= firstBit <= lastBit <= 31) of `word`, shifted down to bit 0.
// Invalid bit numbers give 0.
std::int32_t GetBitField(std::int32_t word, int firstBit, int lastBit);

// Number of the highest set bit among bits 0..30, -1 when none is set (bit 31 not counted).
int HighestBit(std::int32_t value);

// 16-character bit text, most significant first. Values 0..65535 give their 16-bit pattern
// (so 32768 gives "1000000000000000" and reads back through BitStringToLong); negative
// values give "1" followed by bits 14..0 (the two's complement pattern for -32768..-1);
// larger values give their low 16 bits.
std::string IntToBitString(std::int32_t value);

// The last 32 characters of the text (left-padded with "0") as bits 31..0; any character
// other than "0" is a set bit; bit 31 is the sign.
std::int32_t BitStringToLong(std::string_view text);

// 2^n as a 32-bit signed integer (2^31 is the most negative value); 0 for n outside 0..31.
std::int32_t BitValue(int n);

// Decimal `number`, and ":" plus decimal `index` when the record is indexed or
// `alwaysIndex` is set ("722:0").
std::string ParRefText(const CParameterKR4& record, bool alwaysIndex);

// Leading and trailing spaces removed (only the blank, as the records trim).
std::string_view TrimSpaces(std::string_view text);

// No value at all: empty, or a text of blanks only.
bool HoldsNoValue(const ParValue& value);

}  // namespace paramorph

#include "model/ValueFormat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/CParameterKR4.h"
#include "model/Locale.h"

namespace paramorph {

namespace {

// Significant decimal digits of a magnitude (no leading or trailing zeros; "0" for zero) and
// the position of the decimal point within them (digits before the point; may be <= 0 or
// beyond the digits).
struct DecimalDigits {
    char digits[32];  // a shortest double needs at most 17
    std::size_t count = 0;
    int pointPos = 0;
    std::string_view View() const { return {digits, count}; }
};

// Shortest decimal digits of v (v > 0, finite).
template <class F>
void ShortestDigits(F v, DecimalDigits& out) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t ePos = sci.find('e');
    out.count = 0;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9' && out.count < sizeof out.digits) out.digits[out.count++] = c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    out.pointPos = exponent + 1;
}

// The digits with exactly `decimals` decimals, rounded half away from zero on the digits
// given (what the user sees: 2.675 gives 2.68), full stop, no negative zero.
std::string RoundToDecimals(bool negative, const DecimalDigits& value, int decimals) {
    const std::string_view digits = value.View();
    const auto d = static_cast<std::size_t>(decimals);
    // Integer N = round(|v| * 10^decimals) as a digit string.
    const int keep = value.pointPos + decimals;
    std::string n;
    bool roundUp = false;
    if (keep <= 0) {
        n = "0";
        roundUp = keep == 0 && digits[0] >= '5';
    } else {
        const auto k = static_cast<std::size_t>(keep);
        n.assign(digits.substr(0, k));
        if (k > digits.size())
            n.append(k - digits.size(), '0');
        else if (k < digits.size())
            roundUp = digits[k] >= '5';
    }
    if (roundUp) {
        int i = static_cast<int>(n.size()) - 1;
        while (i >= 0 && n[static_cast<std::size_t>(i)] == '9')
            n[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            n.insert(n.begin(), '1');
        else
            ++n[static_cast<std::size_t>(i)];
    }
    if (n.size() < d + 1) n.insert(0, d + 1 - n.size(), '0');
    std::string out;
    out.reserve(n.size() + 2);
    if (negative && n.find_first_not_of('0') != std::string::npos) out.push_back('-');
    out.append(n, 0, n.size() - d);
    if (d > 0) {
        out.push_back('.');
        out.append(n, n.size() - d, d);
    }
    return out;
}

// v with exactly `decimals` decimals, rounded on its shortest decimal form.
template <class F>
std::optional<std::string> FixedDecimals(F v, int decimals) {
    if (!std::isfinite(v)) return std::nullopt;
    const bool negative = v < 0;
    DecimalDigits digits;
    if (v == 0) {
        digits.digits[0] = '0';
        digits.count = 1;
        digits.pointPos = 1;
    } else {
        ShortestDigits(negative ? -v : v, digits);
    }
    return RoundToDecimals(negative, digits, decimals);
}

// The significant digits of a plain decimal text ([sign] digits [point digits], the point
// being "." or `separator`) with at most 15 of them and a moderate exponent. A double read
// from such a text has exactly these digits as its shortest form, so a value just parsed
// from the text can be rounded without formatting the double again. False for any other
// text (the caller then formats the double).
bool DigitsOfPlainDecimal(std::string_view text, char separator, bool& negative,
                          DecimalDigits& out) {
    text = TrimSpaces(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t count = 0;
    int pointPos = 0;
    bool seenPoint = false;
    bool significant = false;  // a non-zero digit was seen
    std::size_t trailingZeros = 0;
    for (char c : text) {
        if (c == '.' || c == separator) {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (c == '0' && !significant) {  // leading zero
                if (seenPoint) --pointPos;
                continue;
            }
            significant = true;
            if (count == 15) return false;
            out.digits[count++] = c;
            trailingZeros = c == '0' ? trailingZeros + 1 : 0;
            if (!seenPoint) ++pointPos;
        } else {
            return false;
        }
    }
    if (!significant) {  // zero, also "-0.00": no sign, as the double -0 < 0 is false
        negative = false;
        out.digits[0] = '0';
        out.count = 1;
        out.pointPos = 1;
        return true;
    }
    if (pointPos < -20 || pointPos > 20) return false;
    out.count = count - trailingZeros;
    out.pointPos = pointPos;
    return true;
}

std::optional<std::string> FixedDecimals(const ParValue& value, int decimals) {
    // The shortest digits are the costly part, and a description set repeats the same limits
    // for every index of a parameter: recent results are kept, per thread. The key is the
    // kind, the exact bits and the decimals, so a hit gives what formatting would give.
    struct Recent {
        std::uint64_t bits = 0;
        int decimals = -1;
        ParValueKind kind = ParValueKind::Empty;
        std::string text;
    };
    thread_local std::array<Recent, 64> recent;
    const double v = value.AsDouble();
    const auto bits = std::bit_cast<std::uint64_t>(v);
    Recent& slot =
        recent[(bits ^ (bits >> 23) ^ (bits >> 47) ^ static_cast<std::uint64_t>(decimals)) %
               recent.size()];
    if (slot.decimals == decimals && slot.bits == bits && slot.kind == value.Kind())
        return slot.text;
    std::optional<std::string> text = value.Kind() == ParValueKind::Float32
                                          ? FixedDecimals(static_cast<float>(v), decimals)
                                          : FixedDecimals(v, decimals);
    if (text) {
        slot.bits = bits;
        slot.decimals = decimals;
        slot.kind = value.Kind();
        slot.text = *text;
    }
    return text;
}

// A text value that reads as a number with the full stop, as a Float64.
std::optional<ParValue> NumberFromText(std::string_view text) {
    const auto v = ParseLocaleNumber(TrimSpaces(text), '.', '\0');
    if (!v) return std::nullopt;
    return ParValue::Float64(*v);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 2147483648LL) return std::nullopt;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// The platform-like conversion of a value text to a double with `sep` as the only decimal
// separator ("." replaced by it first); no digit grouping.
std::optional<double> ParseDecimal(std::string_view text, char sep) {
    if (sep == '.') return ParseLocaleNumber(text, sep, '\0');
    std::string localised(text);
    for (char& c : localised)
        if (c == '.') c = sep;
    return ParseLocaleNumber(localised, sep, '\0');
}

}  // namespace

int DecimalsOfFormat(int dataType) {
    if (dataType >= 2 && dataType <= 6) return dataType - 1;
    switch (dataType) {
        case FormatDecimal0:
            return 0;
        case FormatDecimal6:
            return 6;
        case FormatDecimal7:
            return 7;
        default:
            return -1;
    }
}

int DecimalFormatFor(int decimals) {
    if (decimals >= 1 && decimals <= 5) return decimals + 1;
    switch (decimals) {
        case 0:
            return FormatDecimal0;
        case 6:
            return FormatDecimal6;
        case 7:
            return FormatDecimal7;
        default:
            return FormatNone;
    }
}

bool IsNumericFormat(int dataType) {
    return dataType == FormatInteger || DecimalsOfFormat(dataType) >= 0;
}

bool HoldsNoValue(const ParValue& value) {
    return value.IsEmpty() || (value.IsText() && TrimSpaces(value.TextValue()).empty());
}

std::string_view TrimSpaces(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Fixed-width fields end in runs of blanks: drop them eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    for (std::uint64_t word; last - first >= 8; last -= 8) {
        std::memcpy(&word, last - 8, sizeof word);
        if (word != kBlanks) break;
    }
    while (first != last && *first == ' ') ++first;
    while (last != first && last[-1] == ' ') --last;
    return {first, static_cast<std::size_t>(last - first)};
}

char DetectDecimalSeparator(const Locale& locale) {
    const auto v = locale.TextToDouble("5,3");
    return (v && *v == 53.0) ? '.' : ',';
}

bool FormatValue(int dataType, const ParValue& value, std::string& text) {
    text.clear();
    if (value.IsEmpty()) return true;
    const int decimals = DecimalsOfFormat(dataType);
    if (dataType == FormatInteger || decimals >= 0) {
        ParValue number = value;
        if (value.IsText()) {
            auto parsed = NumberFromText(value.TextValue());
            if (!parsed) {
                // A text that is no number (the conversion rules store their messages this way)
                // shows as itself, so the message reaches the grid, the file and the log.
                text = std::string(TrimSpaces(value.TextValue()));
                return true;
            }
            number = std::move(*parsed);
        }
        if (!std::isfinite(number.AsDouble())) return false;
        if (dataType == FormatInteger) {
            text = number.AsText();
            return true;
        }
        auto fixed = FixedDecimals(number, decimals);
        if (!fixed) return false;
        text = std::move(*fixed);
        return true;
    }
    if (dataType == FormatText) {
        if (!value.IsText()) return false;
        text = std::string(TrimSpaces(value.TextValue()));
        return true;
    }
    if (dataType == FormatBits) {
        if (value.IsText()) {
            text = std::string(TrimSpaces(value.TextValue()));
            return true;
        }
        const auto v = value.ToInt32();
        if (!v) return false;
        text = IntToBitString(*v);
        return true;
    }
    return true;
}

bool IsTextShownAsItself(int dataType, const ParValue& value) {
    return value.IsText() && IsNumericFormat(dataType) && !NumberFromText(value.TextValue());
}

bool ParseValueSource(int dataType, std::string_view text, ParValue& out, char separator) {
    out = ParValue();
    if (text.empty()) return true;
    if (dataType == FormatText) {
        out = ParValue::Text(std::string(text));
        return true;
    }
    if (DecimalsOfFormat(dataType) >= 0) {
        const auto v = ParseDecimal(text, separator);
        if (!v) return false;
        out = ParValue::Float64(*v);
        return true;
    }
    if (dataType == FormatInteger) {
        if (text.find(separator) != std::string_view::npos) return false;
        const auto v = ParseInt32(text);
        if (!v) return false;
        out = ParValue::Int32(*v);
        return true;
    }
    return true;
}

bool ParseValueTarget(int dataType, std::string_view text, std::optional<ParValue>& out,
                      std::string& normalised, char separator) {
    normalised.assign(text);
    if (text.empty()) return true;
    if (dataType == FormatText || dataType == FormatInteger || DecimalsOfFormat(dataType) >= 0) {
        ParValue v;
        if (!ParseValueSource(dataType, text, v, separator)) return false;
        if (const int decimals = DecimalsOfFormat(dataType); decimals >= 0) {
            bool negative = false;
            DecimalDigits digits;
            if (v.IsNumber() && DigitsOfPlainDecimal(text, separator, negative, digits)) {
                normalised = RoundToDecimals(negative, digits, decimals);
            } else {
                std::string formatted;
                if (!FormatValue(dataType, v, formatted)) return false;
                normalised = std::move(formatted);
            }
        }
        out = std::move(v);
        return true;
    }
    if (dataType == FormatBits) {
        out = ParValue::Int32(BitStringToLong(text));
        if (normalised.size() < 16) normalised.insert(0, 16 - normalised.size(), '0');
        return true;
    }
    return true;
}

LimitCheck CompareWithLimits(int dataType, const ParValue& value, const ParValue& lower,
                             const ParValue& upper) {
    if (!IsNumericFormat(dataType)) return LimitCheck::NotChecked;
    const double v = value.AsDouble();  // empty compares as 0
    if (v < lower.AsDouble()) return LimitCheck::BelowMin;
    if (v > upper.AsDouble()) return LimitCheck::AboveMax;
    return LimitCheck::Within;
}

bool IsBitSet(std::int32_t word, int bit) {
    if (bit < 0 || bit > 31) return false;
    return ((static_cast<std::uint32_t>(word) >> bit) & 1u) != 0;
}

std::int32_t GetBitField(std::int32_t word, int firstBit, int lastBit) {
    if (firstBit < 0 || lastBit > 31 || firstBit > lastBit) return 0;
    const int width = lastBit - firstBit + 1;
    const std::uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(word) >> firstBit) & mask);
}

int HighestBit(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
    for (int b = 30; b >= 0; --b)
        if ((bits >> b) & 1u) return b;
    return -1;
}

std::string IntToBitString(std::int32_t value) {
    std::string out(16, '0');
    const auto bits = static_cast<std::uint32_t>(value);
    // First position: the sign for negative values, else bit 15 (keeps 32768..65535 whole).
    out[0] = (value < 0 || (bits & 0x8000u)) ? '1' : '0';
    for (int b = 14; b >= 0; --b)
        out[static_cast<std::size_t>(15 - b)] = ((bits >> b) & 1u) ? '1' : '0';
    return out;
}

std::int32_t BitStringToLong(std::string_view text) {
    if (text.size() > 32) text = text.substr(text.size() - 32);
    std::uint32_t bits = 0;
    // The last character is bit 0; missing leading characters count as "0".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t bit = text.size() - 1 - i;
        if (text[i] != '0') bits |= (1u << bit);
    }
    return static_cast<std::int32_t>(bits);
}

std::int32_t BitValue(int n) {
    if (n < 0 || n > 31) return 0;
    return static_cast<std::int32_t>(1u << n);
}

std::string ParRefText(const CParameterKR4& record, bool alwaysIndex) {
    std::string out = std::to_string(record.number());
    if (record.isIndexed() || alwaysIndex) {
        out.push_back(':');
        out += std::to_string(record.index());
    }
    return out;
}

}  // namespace paramorph

#include "model/ParValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace paramorph {

namespace {

// The plain (fixed) form of a decimal digit string d1 d2 ... dn times 10^(exponent - n + 1), or
// the exponent form when the plain form would grow unreasonably long (more than 40 characters).
std::string PlainOrExponent(bool negative, std::string_view digits, int exponent) {
    std::string out;
    if (negative) out.push_back('-');
    const int count = static_cast<int>(digits.size());
    const int plainLength = (negative ? 1 : 0) + (exponent < 0           ? count + 1 - exponent
                                                  : count > exponent + 1 ? count + 1
                                                                         : exponent + 1);
    if (plainLength <= 40) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (exponent + 1 >= count) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out.append(digits.substr(0, static_cast<std::size_t>(exponent + 1)));
            out.push_back('.');
            out.append(digits.substr(static_cast<std::size_t>(exponent + 1)));
        }
        return out;
    }
    out.push_back(digits.front());
    if (count > 1) {
        out.push_back('.');
        out.append(digits.substr(1));
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
}

// The decimal digits (without trailing zeros) and the decimal exponent of |v| as to_chars gives
// them in scientific form, with `precision` digits after the first one, or the shortest
// round-trip digits when precision is negative. v is finite and not zero.
template <class F>
std::string DigitsAndExponent(F v, int precision, int& exponent) {
    char buf[64];
    const auto res =
        precision < 0
            ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    exponent = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    return digits;
}

// The standard number-to-text conversion: a 64-bit float with at most 15 significant digits
// (7 / 50 * 100 gives 14, not 14.000000000000002), a 32-bit float with the shortest digits
// that read back to it. The plain form is preferred unless it grows unreasonably long.
template <class F>
std::string StandardText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return "0";                                            // also for negative zero
    constexpr int kPrecision = sizeof(F) == sizeof(double) ? 14 : -1;  // 15 digits in all
    int exponent = 0;
    const std::string digits = DigitsAndExponent(v < 0 ? -v : v, kPrecision, exponent);
    return PlainOrExponent(v < 0, digits, exponent);
}

}  // namespace

double ParValue::AsDouble() const {
    switch (data_.index()) {
        case 1:
            return std::get<1>(data_);
        case 2:
            return std::get<2>(data_);
        case 3:
            return static_cast<double>(std::get<3>(data_));
        case 4:
            return std::get<4>(data_);
        default:
            return 0.0;
    }
}

std::optional<std::int32_t> ParValue::ToInt32() const {
    switch (data_.index()) {
        case 0:
            return 0;
        case 1:
            return std::get<1>(data_);
        case 2:
            return std::get<2>(data_);
        case 3:
        case 4: {
            const double v = AsDouble();
            if (!std::isfinite(v)) return std::nullopt;
            // Round half to even, as the platform's conversion to a 32-bit integer does.
            double r = std::floor(v);
            const double diff = v - r;
            if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
            if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
                r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
                return std::nullopt;
            return static_cast<std::int32_t>(r);
        }
        default:
            return std::nullopt;
    }
}

std::string ParValue::AsText() const {
    switch (data_.index()) {
        case 1:
            return std::to_string(std::get<1>(data_));
        case 2:
            return std::to_string(std::get<2>(data_));
        case 3:
            return StandardText(std::get<3>(data_));
        case 4:
            return StandardText(std::get<4>(data_));
        case 5:
            return TextValue();
        default:
            return {};
    }
}

const std::string& ParValue::TextValue() const {
    static const std::string empty;
    if (const auto* box = std::get_if<5>(&data_); box != nullptr && box->Get() != nullptr)
        return *box->Get();
    return empty;
}

bool operator==(const ParValue& a, const ParValue& b) {
    if (a.IsNumber() && b.IsNumber()) return a.AsDouble() == b.AsDouble();
    if (a.IsText() && b.IsText()) return a.TextValue() == b.TextValue();
    return a.IsEmpty() && b.IsEmpty();
}

}  // namespace paramorph

#include "model/ParValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace paramorph {

namespace {

// Shortest text that reads back to the same value; the plain (fixed) form is preferred
// unless it grows unreasonably long, then the exponent form is used.
template <class F>
std::string ShortestText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return "0";  // also for negative zero
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec == std::errc() && res.ptr - buf <= 40) return std::string(buf, res.ptr);
    res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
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
            return ShortestText(std::get<3>(data_));
        case 4:
            return ShortestText(std::get<4>(data_));
        case 5:
            return std::get<5>(data_);
        default:
            return {};
    }
}

const std::string& ParValue::TextValue() const {
    static const std::string empty;
    if (const auto* s = std::get_if<5>(&data_)) return *s;
    return empty;
}

bool operator==(const ParValue& a, const ParValue& b) {
    if (a.IsNumber() && b.IsNumber()) return a.AsDouble() == b.AsDouble();
    if (a.IsText() && b.IsText()) return a.TextValue() == b.TextValue();
    return a.IsEmpty() && b.IsEmpty();
}

}  // namespace paramorph

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace paramorph {

// The kinds a parameter value can take.
enum class ParValueKind { Empty, Int16, Int32, Float32, Float64, Text };

// Tagged value held by the parameter records beside their value text.
// Default-constructed = empty.
class ParValue {
public:
    ParValue() = default;

    static ParValue Int16(std::int16_t v) { return ParValue(Storage(std::in_place_index<1>, v)); }
    static ParValue Int32(std::int32_t v) { return ParValue(Storage(std::in_place_index<2>, v)); }
    static ParValue Float32(float v) { return ParValue(Storage(std::in_place_index<3>, v)); }
    static ParValue Float64(double v) { return ParValue(Storage(std::in_place_index<4>, v)); }
    static ParValue Text(std::string s) {
        return ParValue(Storage(std::in_place_index<5>, std::move(s)));
    }

    ParValueKind Kind() const { return static_cast<ParValueKind>(data_.index()); }
    bool IsEmpty() const { return data_.index() == 0; }
    bool IsNumber() const { return data_.index() >= 1 && data_.index() <= 4; }
    bool IsInteger() const { return data_.index() == 1 || data_.index() == 2; }
    bool IsFloat() const { return data_.index() == 3 || data_.index() == 4; }
    bool IsText() const { return data_.index() == 5; }

    // Numbers widened to double (a 32-bit float exactly as stored); empty and text give 0.
    double AsDouble() const;

    // The value as a 32-bit integer: integers as they are, floats rounded half to even
    // (the platform's float-to-integer conversion); empty gives 0. Text, NaN and values
    // outside the 32-bit range give nullopt.
    std::optional<std::int32_t> ToInt32() const;

    // Text kind: the text. Numbers: decimal text with the full stop, integers plainly,
    // 64-bit floats rounded to at most 15 significant digits (the standard number-to-text
    // conversion: 7 / 50 * 100 reads 14), 32-bit floats as the shortest text that reads back
    // to the same value; no exponent where the plain form is reasonably short. Empty: the
    // empty text.
    std::string AsText() const;

    // The stored text for the text kind, else an empty string.
    const std::string& TextValue() const;

    // Equality: empty equals empty; numbers compare numerically across kinds
    // (Int16 5 == Float64 5.0); texts compare byte for byte; different categories differ.
    friend bool operator==(const ParValue& a, const ParValue& b);

private:
    // A text kept outside the value, so that a value is 16 bytes, not 40: records hold several
    // values, nearly all of them numbers. Copies copy the text.
    class BoxedText {
    public:
        explicit BoxedText(std::string text)
            : text_(std::make_unique<std::string>(std::move(text))) {}
        BoxedText(const BoxedText& other)
            : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
        BoxedText& operator=(const BoxedText& other) {
            if (this != &other)
                text_ = other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr;
            return *this;
        }
        BoxedText(BoxedText&&) noexcept = default;
        BoxedText& operator=(BoxedText&&) noexcept = default;
        ~BoxedText() = default;
        // Empty only after being moved from.
        const std::string* Get() const { return text_.get(); }

    private:
        std::unique_ptr<std::string> text_;
    };
    using Storage =
        std::variant<std::monostate, std::int16_t, std::int32_t, float, double, BoxedText>;
    explicit ParValue(Storage s) : data_(std::move(s)) {}
    Storage data_;
};

}  // namespace paramorph

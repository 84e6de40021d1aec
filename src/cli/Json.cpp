/*
 * Writes JSON in two layouts and escapes text for the terminal. JsonText walks a value recursively
 * through AppendLaidOut, which sets line breaks and blanks itself and leaves scalars and member
 * names to nlohmann-json's dump. JsonString shares that scalar step, so a lone string is escaped
 * as it is inside a document.
 */
#include "cli/Json.h"

#include <algorithm>

#include "model/TextHelpers.h"

namespace paramorph::cli {

namespace {

void Indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendScalar(std::string& out, const Json& value) {
    // The replace handler matters: by default dump throws on a string that is not UTF-8.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool HoldsContainer(const Json& value) {
    return std::any_of(value.begin(), value.end(),
                       [](const Json& entry) { return entry.is_structured(); });
}

bool HoldsObject(const Json& value) {
    return std::any_of(value.begin(), value.end(),
                       [](const Json& entry) { return entry.is_object(); });
}

void AppendLaidOut(std::string& out, const Json& value, JsonLayout layout, int depth) {
    if (!value.is_structured()) {
        AppendScalar(out, value);
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    const bool spaced = layout == JsonLayout::Spaced;
    // For [1,[2]] Spaced breaks the outer array and keeps [2] on one line; Compact breaks neither,
    // as neither directly holds an object.
    const bool onLines = spaced ? HoldsContainer(value) : !object && HoldsObject(value);
    // A container kept on one line adds no level for what is nested in it.
    const int inner = onLines ? depth + 1 : depth;
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += spaced && !onLines ? ", " : ",";
        first = false;
        if (onLines) Indent(out, inner);
        if (object) {
            AppendScalar(out, Json(it.key()));
            out += spaced ? ": " : ":";
        }
        AppendLaidOut(out, *it, layout, inner);
    }
    if (onLines && !value.empty()) Indent(out, depth);
    out += object ? '}' : ']';
}

void AppendEscape(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

}  // namespace

std::string JsonText(const Json& value, JsonLayout layout, int depth) {
    std::string out;
    AppendLaidOut(out, value, layout, depth);
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendScalar(out, Json(std::string(text)));
    return out;
}

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(text, codePoint);
        // Length 0 means no sequence starts here: one byte is escaped and dropped, so the loop
        // always advances.
        if (length == 0) {
            AppendEscape(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        // C1 controls take two bytes in UTF-8: C2 9B is U+009B and becomes one \x9B, not two
        // escapes.
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
            AppendEscape(out, static_cast<unsigned>(codePoint));
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace paramorph::cli

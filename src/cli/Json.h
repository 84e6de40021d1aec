#pragma once

// The texts paramorph-cli writes: JSON documents (nlohmann-json) and text for the terminal.
//
// Every text handed in here is UTF-8. Texts from the program, its message tables and the
// descriptions are UTF-8 already; bytes taken from a DNL file are Windows-1252 and go through
// Cp1252ToUtf8 (description/CodePage1252.h) first. Bytes that are still not UTF-8 (a path that
// is not) become U+FFFD in JSON and a visible escape on the terminal: no output carries them.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace paramorph::cli {

// A JSON value whose objects keep their members in the order they were added.
using Json = nlohmann::ordered_json;

// The two layouts of the documents paramorph-cli writes. Other programs read them and users
// compare them: both are kept byte for byte.
enum class JsonLayout {
    // convert and diff: a container that holds an object or an array has one entry per line,
    // indented two blanks per level; any other container stays on one line, its entries
    // separated by ", " and each member's name by ": ". {}/[] when empty.
    Spaced,
    // check: no blanks; only an array of objects has one object per line, indented two blanks
    // per enclosing array of objects.
    Compact,
};

// `value` as JSON in `layout`, starting at the indentation of `depth` levels, without a final
// line end. Strings are written by nlohmann-json: quotes, backslashes and control characters
// escaped, bytes that are not UTF-8 replaced by U+FFFD.
std::string JsonText(const Json& value, JsonLayout layout, int depth = 0);

// One string as a JSON string literal (see JsonText).
std::string JsonString(std::string_view text);

// Text as it may go to a terminal: control characters (U+0000 to U+001F, U+007F and the C1
// controls U+0080 to U+009F) and bytes that are not UTF-8 become "\xHH" with the character's or
// byte's number in two upper-case hexadecimal digits ("\x1B" for ESC), so that nothing in a file
// can move the cursor, change colours or ring the bell. Everything else stays as it is.
std::string TerminalText(std::string_view text);

}  // namespace paramorph::cli

/*
 * Reads the line-based source text into a DescriptionSource, stopping at the first fault with its
 * line number. Run trims each line, skips blanks and comments, splits off the keyword and passes
 * the rest to Line, which picks a handler. Header lines must come before the first parameter;
 * after that, a "param" line opens a block and the lines that follow fill the parameter opened
 * last. The parser remembers the current line, the keywords already used in the block and the
 * numbers already taken, which lets it refuse repeats. Checks that depend on several lines
 * together, such as texts against type or limits, are left to the image builder.
 */
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "DescriptionSource.h"
#include "description/CodePage1252.h"
#include "description/DefaultFile.h"
#include "model/TextHelpers.h"

namespace paramorph::descgen {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the same characters and copies nothing, so the result lives no longer than
// the text behind it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string_view FirstWord(std::string_view text, std::string_view& rest) {
    // `text` is a copy of the caller's view, so a caller may pass the same variable for both
    // arguments, as Words does.
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    rest = Trim(text.substr(end));
    return text.substr(0, end);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // The loop tests the trimmed rest, so trailing blanks add no empty word and a blank text gives
    // an empty list.
    std::string_view rest = text;
    while (!Trim(rest).empty()) words.push_back(FirstWord(rest, rest));
    return words;
}

// Accepts an optional sign and decimal or 0x digits, so "-0x10" gives -16. `value` is set on
// success only.
bool ParseInt(std::string_view text, long long& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // At least one digit must follow the prefix. A bare "0x" stays decimal, stops at the x and is
    // refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    unsigned long long magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end must be reached as well, since from_chars stops quietly at the first foreign
    // character and would read "12a" as 12. A second sign is refused too, because an unsigned
    // target takes none.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // The bound lies well inside the range of long long, so neither the cast nor the negation can
    // overflow.
    if (magnitude > 0x7FFFFFFFFFFFULL) return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool ParseNumber(std::string_view text, double& value) {
    // from_chars takes a leading minus but no plus, so the plus is removed by hand.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also understands "inf" and "nan"; the last test refuses them as limits.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

class Parser {
public:
    Parser(DescriptionSource& out, SourceError& error) : out_(out), error_(error) {}

    bool Run(std::string_view text) {
        out_ = DescriptionSource{};
        numbers_.clear();
        const auto lines = SplitLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Set before anything can fail, because Fail takes the line number from here.
            line_ = static_cast<int>(i + 1);
            std::string_view content = Trim(lines[i]);
            // A UTF-8 byte order mark would otherwise become part of the first keyword. Blanks may
            // follow it, hence the second trim.
            if (line_ == 1 && content.substr(0, 3) == "\xEF\xBB\xBF")
                content = Trim(content.substr(3));
            if (content.empty() || content.front() == '#') continue;
            std::string_view rest;
            const std::string_view keyword = FirstWord(content, rest);
            if (!Line(keyword, rest)) return false;
        }
        // The checks below concern the source as a whole, so their errors carry no line number.
        line_ = 0;
        if (out_.prefix.empty())
            return Fail("the source names no prefix (a line \"prefix kr4s_\")");
        if (out_.version.empty())
            return Fail("the source names no version (a line \"version 012\")");
        if (out_.parameters.empty()) return Fail("the source describes no parameter");
        return true;
    }

private:
    bool Fail(std::string text) {
        error_.line = line_;
        error_.text = std::move(text);
        return false;
    }

    // Records the keyword for the current block and fails on its second use. It reads Current for
    // the message, so a parameter must be open.
    bool Once(std::string_view keyword) {
        if (!seen_.insert(std::string(keyword)).second) {
            return Fail("\"" + std::string(keyword) + "\" is given twice for parameter " +
                        std::to_string(Current().number));
        }
        return true;
    }

    // Valid only once a "param" line was read, which Line makes sure of. The reference must not be
    // kept across the next "param", as the vector may then move its elements.
    ParameterSource& Current() { return out_.parameters.back(); }

    // `value` may hold the out-of-range number when this fails, so callers use it only after
    // success.
    bool Integer(std::string_view text, std::string_view what, long long low, long long high,
                 long long& value) {
        if (!ParseInt(text, value) || value < low || value > high) {
            return Fail(std::string(what) + " must be a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high) + ", not \"" + std::string(text) + "\"");
        }
        return true;
    }

    // "text" for all languages, or "deu | eng | esp | fra | ita".
    bool ParseTexts(std::string_view text, std::string_view what, Texts& texts) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = text.find('|', start);
            // Empty parts are kept, so "a | | b | c | d" counts as five texts with the second one
            // empty, while "a |" counts as two and is refused.
            parts.push_back(
                Trim(text.substr(start, bar == std::string_view::npos ? text.npos : bar - start)));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        if (parts.size() != 1 && parts.size() != kLanguageCount) {
            return Fail(std::string(what) +
                        ": give one text for all languages or five texts "
                        "\"deu | eng | esp | fra | ita\", not " +
                        std::to_string(parts.size()));
        }
        // A single text is copied to all five languages. Each copy then passes the same checks as
        // separate texts would.
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            texts[i] = std::string(parts.size() == 1 ? parts[0] : parts[i]);
            std::string bytes;
            // The builder checks this again, but here the error can name the very line that holds
            // the text.
            if (!Utf8ToCp1252(texts[i], bytes)) {
                return Fail(std::string(what) + ": \"" + texts[i] +
                            "\" holds a character that Windows-1252 cannot write");
            }
            // Counted in Windows-1252 bytes: "°C" is 2 here, although it takes 3 bytes in UTF-8.
            if (bytes.size() > 32) {
                return Fail(std::string(what) + ": \"" + texts[i] +
                            "\" is longer than 32 characters");
            }
        }
        return true;
    }

    static std::string DefaultToken(std::string_view token) {
        // Blanks separate words, so an empty default needs a visible token. Two quotes stand for
        // it; other quotes are kept as they are.
        return token == "\"\"" ? std::string() : std::string(token);
    }

    bool Line(std::string_view keyword, std::string_view rest) {
        // Headers and "param" are handled first because they need no open parameter. The handlers
        // below all work on Current.
        if (keyword == "prefix" || keyword == "version") return HeaderLine(keyword, rest);
        if (keyword == "param") return ParamLine(rest);
        // Comes before the keyword lookup, so a misspelt header line ahead of the first parameter
        // is reported as lying outside a block.
        if (out_.parameters.empty()) {
            return Fail("\"" + std::string(keyword) +
                        "\" outside a parameter block (start one with \"param NUMBER\")");
        }
        using Handler =
            bool (Parser::*)(std::string_view keyword, std::string_view rest, ParameterSource & p);
        // All handlers share one signature so that a table can hold them, and those that need no
        // keyword ignore it. A new keyword needs an entry here and a handler.
        static const std::map<std::string_view, Handler> kHandlers = {
            {"name", &Parser::NameLine},
            {"type", &Parser::TypeLine},
            {"decimals", &Parser::DecimalsLine},
            {"unit", &Parser::UnitLine},
            {"limits", &Parser::LimitsLine},
            {"flags", &Parser::FlagsLine},
            {"default", &Parser::DefaultValueLine},
            {"index", &Parser::IndexLine},
            {"value", &Parser::ValueLine},
            {"bit", &Parser::BitLine},
            {"attrword", &Parser::WordLine},
            {"linkword", &Parser::WordLine},
            {"indextextcount", &Parser::IndexTextCountLine}};
        const auto it = kHandlers.find(keyword);
        if (it == kHandlers.end()) return Fail("unknown keyword \"" + std::string(keyword) + "\"");
        return (this->*it->second)(keyword, rest, Current());
    }

    // "prefix WORD" or "version DIGITS", before the first parameter.
    bool HeaderLine(std::string_view keyword, std::string_view rest) {
        if (!out_.parameters.empty()) {
            return Fail("\"" + std::string(keyword) + "\" belongs before the first parameter");
        }
        std::string& target = keyword == "prefix" ? out_.prefix : out_.version;
        // A header word is never stored empty, so a non-empty target means that the line was seen
        // before.
        if (!target.empty()) return Fail("\"" + std::string(keyword) + "\" is given twice");
        const auto words = Words(rest);
        if (words.size() != 1) return Fail("\"" + std::string(keyword) + "\" takes one word");
        target = std::string(words[0]);
        // The version stays text because its leading zeros are part of the file names: 012 must
        // not become 12.
        if (keyword == "version" &&
            (target.size() != 3 || target.find_first_not_of("0123456789") != std::string::npos)) {
            return Fail("the version must be three digits such as 012, not \"" + target + "\"");
        }
        // The prefix is joined with the version into a file name, so separators, drive colons and
        // dots are refused.
        if (keyword == "prefix" && target.find_first_of("/\\:.") != std::string::npos) {
            return Fail("the prefix must be a plain file name part such as kr4s_, not \"" + target +
                        "\"");
        }
        return true;
    }

    // "param NUMBER" starts the block of a parameter.
    bool ParamLine(std::string_view rest) {
        long long number = 0;
        const auto words = Words(rest);
        if (words.size() != 1) return Fail("\"param\" takes the parameter number");
        if (!Integer(words[0], "the parameter number", 0, 9999, number)) return false;
        // try_emplace keeps an existing entry and returns it, which gives the message the line
        // where the number was first used.
        const auto [first, isNew] = numbers_.try_emplace(static_cast<int>(number), line_);
        if (!isNew) {
            return Fail("parameter " + std::to_string(number) +
                        " is described twice (first in line " + std::to_string(first->second) +
                        ")");
        }
        ParameterSource parameter;
        parameter.line = line_;
        parameter.number = static_cast<int>(number);
        out_.parameters.push_back(std::move(parameter));
        // The single-use rule applies per parameter, so every block starts with an empty set.
        seen_.clear();
        return true;
    }

    bool NameLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        // Once comes before the other checks, so a repeated keyword is reported as such even if
        // its text is faulty too.
        if (!Once(keyword)) return false;
        if (rest.empty()) return Fail("\"name\" needs a text");
        return ParseTexts(rest, "name", p.name);
    }

    bool TypeLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        if (!Once(keyword)) return false;
        if (words.size() != 1) return Fail("\"type\" takes one word");
        static const std::map<std::string_view, int> kNames = {{"int", kTypeInteger},
                                                               {"enum", kTypeEnumeration},
                                                               {"text", kTypeText},
                                                               {"float", kTypeFloat},
                                                               {"bits", kTypeBits}};
        // Names are tried first, then plain codes: "bits", "35" and "0x23" all give 35.
        if (const auto it = kNames.find(words[0]); it != kNames.end()) {
            p.typeCode = it->second;
            return true;
        }
        long long code = 0;
        if (!ParseInt(words[0], code) || code < 0 || code > 255) {
            return Fail("unknown type \"" + std::string(words[0]) +
                        "\": use int, enum, text, float, bits or a type code 0 to 255");
        }
        p.typeCode = static_cast<int>(code);
        return true;
    }

    bool DecimalsLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        long long decimals = 0;
        if (!Once(keyword)) return false;
        if (words.size() != 1) return Fail("\"decimals\" takes one number");
        if (!Integer(words[0], "decimals", 0, 7, decimals)) return false;
        p.decimals = static_cast<int>(decimals);
        return true;
    }

    bool UnitLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        long long quantity = 0;
        long long conversion = 0;
        if (!Once(keyword)) return false;
        if (words.size() != 2) return Fail("\"unit\" takes the quantity and the conversion code");
        // The range joins the signed and the unsigned reading of a byte, so -1 and 255 are both
        // accepted here and end up as the same byte in the file.
        if (!Integer(words[0], "the quantity code", -128, 255, quantity) ||
            !Integer(words[1], "the conversion code", -128, 255, conversion)) {
            return false;
        }
        p.quantity = static_cast<int>(quantity);
        p.conversion = static_cast<int>(conversion);
        return true;
    }

    bool LimitsLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        double lower = 0;
        double upper = 0;
        if (!Once(keyword)) return false;
        if (words.size() != 2) return Fail("\"limits\" takes the lower and the upper limit");
        // A decimal comma fails here: in "1,5" the parse stops at the comma. Whether the limits
        // are whole numbers is left to the builder, since the type line may still follow.
        if (!ParseNumber(words[0], lower) || !ParseNumber(words[1], upper)) {
            return Fail("the limits must be numbers with a full stop, not \"" + std::string(rest) +
                        "\"");
        }
        p.lowerLimit = lower;
        p.upperLimit = upper;
        return true;
    }

    // Flags may be spread over several lines and repeated, because each word just switches one on.
    // Nothing switches a flag off again, and a line without words changes nothing.
    bool FlagsLine(std::string_view, std::string_view rest, ParameterSource& p) {
        for (const auto word : Words(rest)) {
            if (word == "readonly")
                p.readOnly = true;
            else if (word == "binector-in")
                p.binectorIn = true;
            else if (word == "connector-in")
                p.connectorIn = true;
            else if (word == "binector-out")
                p.binectorOut = true;
            else if (word == "connector-out")
                p.connectorOut = true;
            else {
                return Fail(
                    "unknown flag \"" + std::string(word) +
                    "\": use readonly, binector-in, connector-in, binector-out, connector-out");
            }
        }
        return true;
    }

    bool DefaultValueLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        if (!Once(keyword)) return false;
        if (words.size() != 1) return Fail("\"default\" takes one value (\"\" for an empty one)");
        // Together with the test in IndexLine this keeps the two forms apart in either order: here
        // index lines came first, there the plain default did.
        if (p.indexed())
            return Fail("parameter with indices: give the defaults in the index lines");
        p.defaultText = DefaultToken(words[0]);
        return true;
    }

    // "index N DEFAULT [TEXT]", in rising order from 0.
    bool IndexLine(std::string_view, std::string_view rest, ParameterSource& p) {
        std::string_view after;
        const std::string_view indexWord = FirstWord(rest, after);
        std::string_view textPart;
        // The default is always the second word. In "index 0 50 Fixed value 1" it is 50 and the
        // rest is the text; a text given without a default would lose its first word to it.
        const std::string_view defaultWord = FirstWord(after, textPart);
        long long index = 0;
        if (defaultWord.empty()) return Fail("\"index\" takes the index, its default and its text");
        if (!Integer(indexWord, "the index", 0, 999, index)) return false;
        if (seen_.count("default") != 0) {
            return Fail(
                "parameter with a plain default: a parameter has either \"default\" or "
                "\"index\" lines");
        }
        // One more than the last index, or 0 for the first. This refuses gaps, repeats and wrong
        // order in one comparison.
        const int expected = p.indices.empty() ? 0 : p.indices.back().index + 1;
        if (index != expected) {
            return Fail("index " + std::to_string(index) + " of parameter " +
                        std::to_string(p.number) +
                        ": the indices go 0, 1, 2 ... without gaps, "
                        "expected " +
                        std::to_string(expected));
        }
        IndexSource entry;
        entry.index = static_cast<int>(index);
        entry.defaultText = DefaultToken(defaultWord);
        // Without a text the optional stays empty, which the builder treats differently from a
        // given text when it counts index texts.
        if (!textPart.empty()) {
            Texts texts;
            if (!ParseTexts(textPart, "index text", texts)) return false;
            entry.text = std::move(texts);
        }
        p.indices.push_back(std::move(entry));
        return true;
    }

    bool ValueLine(std::string_view, std::string_view rest, ParameterSource& p) {
        std::string_view textPart;
        const std::string_view valueWord = FirstWord(rest, textPart);
        long long value = 0;
        if (textPart.empty()) return Fail("\"value\" takes the value and its text");
        if (!Integer(valueWord, "the value", 0, 9999, value)) return false;
        // Checked beforehand because emplace would silently keep the old text.
        if (p.valueTexts.count(static_cast<int>(value)) != 0) {
            return Fail("the text of value " + std::to_string(value) + " is given twice");
        }
        Texts texts;
        if (!ParseTexts(textPart, "value text", texts)) return false;
        p.valueTexts.emplace(static_cast<int>(value), std::move(texts));
        return true;
    }

    bool BitLine(std::string_view, std::string_view rest, ParameterSource& p) {
        std::string_view afterBit;
        const std::string_view bitWord = FirstWord(rest, afterBit);
        std::string_view textPart;
        const std::string_view stateWord = FirstWord(afterBit, textPart);
        long long bit = 0;
        long long state = 0;
        if (textPart.empty())
            return Fail("\"bit\" takes the bit number, the state 0 or 1 and its text");
        // Bit 30 is the highest one whose derived limit, 2^31 - 1, still fits a signed 32-bit
        // number.
        if (!Integer(bitWord, "the bit number", 0, 30, bit) ||
            !Integer(stateWord, "the state", 0, 1, state)) {
            return false;
        }
        // The lookup creates the entry for the bit if there is none yet. Both states share it, so
        // their lines may come in either order and one may be left out.
        auto& target = state == 0 ? p.bitTexts[static_cast<int>(bit)].state0
                                  : p.bitTexts[static_cast<int>(bit)].state1;
        if (target) {
            return Fail("the text of bit " + std::to_string(bit) + " state " +
                        std::to_string(state) + " is given twice");
        }
        Texts texts;
        if (!ParseTexts(textPart, "bit text", texts)) return false;
        target = std::move(texts);
        return true;
    }

    // "attrword N" or "linkword N": the word as given instead of the one the flags make.
    bool WordLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        long long word = 0;
        if (!Once(keyword)) return false;
        if (words.size() != 1) return Fail("\"" + std::string(keyword) + "\" takes one number");
        // The keyword doubles as the name in the error message and, below, selects the target
        // field.
        if (!Integer(words[0], keyword, 0, 0xFFFF, word)) return false;
        (keyword == "attrword" ? p.attrWord : p.linkWord) = static_cast<std::uint16_t>(word);
        return true;
    }

    bool IndexTextCountLine(std::string_view keyword, std::string_view rest, ParameterSource& p) {
        const auto words = Words(rest);
        long long count = 0;
        if (!Once(keyword)) return false;
        if (words.size() != 1) return Fail("\"indextextcount\" takes one number");
        // Negative counts are allowed down to the 16-bit minimum. The builder writes them into the
        // record as signed words and adds no index text slots for them.
        if (!Integer(words[0], "indextextcount", -32768, 999, count)) return false;
        p.indexTextCount = static_cast<int>(count);
        return true;
    }

    DescriptionSource& out_;
    SourceError& error_;
    int line_ = 0;
    // Filled by Once and emptied by each "param" line. IndexLine also looks up "default" in it.
    std::set<std::string> seen_;  // single-valued keywords of the current parameter
    std::map<int, int> numbers_;  // parameter number -> line of its "param"
};

}  // namespace

const std::array<std::string_view, kLanguageCount>& LanguageExtensions() {
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for callers.
    static const std::array<std::string_view, kLanguageCount> kExtensions = {".deu", ".eng", ".esp",
                                                                             ".fra", ".ita"};
    return kExtensions;
}

Texts SameText(std::string_view text) {
    Texts texts;
    texts.fill(std::string(text));
    return texts;
}

std::string FormatSourceError(std::string_view sourceName, const SourceError& error) {
    std::string text(sourceName);
    if (error.line > 0) text += ", line " + std::to_string(error.line);
    return text + ": " + error.text;
}

bool ParseDescriptionSource(std::string_view text, DescriptionSource& out, SourceError& error) {
    // The parser works on views into `text` but stores copies in `out`, so the text may be
    // released after the call. After a failure `out` holds what was read up to that point.
    return Parser(out, error).Run(text);
}

}  // namespace paramorph::descgen

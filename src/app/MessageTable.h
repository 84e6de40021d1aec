#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace paramorph {

// Windows language identifiers of the five interface languages.
inline constexpr int LanguageGerman = 1031;
inline constexpr int LanguageEnglish = 1033;
inline constexpr int LanguageSpanish = 1034;
inline constexpr int LanguageFrench = 1036;
inline constexpr int LanguageItalian = 1040;

// The message numbers every language holds.
std::span<const int> MessageNumbers();

// The string table: entry base + n holds message n (below 1000) of a language, with
// base = (language identifier - 1024) * 1000 (German 7000, English 9000, Spanish 10000,
// French 12000, Italian 16000). Messages 1000 to 9999 (the program's own, beyond the original
// table) have entries of their own above all of these (see EntryNumber).
class MessageTable {
public:
    // The five tables compiled into the program.
    static const MessageTable& Builtin();

    // Adds the lines of one table ("number<TAB>text", UTF-8, LF or CR LF; empty lines and
    // lines starting with "#" are skipped) under the base of `languageId`. Malformed lines
    // are skipped and described in Problems().
    void AddTable(int languageId, std::string_view fileName, std::string_view bytes);

    // The text of entry `entryNumber`, nullptr when there is none.
    const std::string* Entry(int entryNumber) const;

    // Entry number of message n for a language: German base when the language identifier
    // minus 1024 is outside 0 to 80. Messages 1000 to 9999 have entries of their own above
    // 1000000 (1000000 + (identifier - 1024) * 10000 + n), clear of the other languages.
    static int EntryNumber(int languageId, int n);
    static constexpr int kHighestMessage = 9999;

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::unordered_map<int, std::string> entries_;
    std::vector<std::string> problems_;
};

// Looks up messages with the fallbacks of the program. It remembers the language of the
// previous call (for a negative identifier), so each program context keeps one.
class MessageTexts {
public:
    explicit MessageTexts(const MessageTable& table = MessageTable::Builtin()) : table_(&table) {}

    using Pairs = std::span<const std::pair<std::string_view, std::string_view>>;

    // Message n of `languageId` (negative: the language of the previous call, 1031 at
    // first). Missing entry: `defaultText`, or "Missing resource string to id=" + n when
    // that is empty, without substitution. Otherwise each placeholder of `pairs` is replaced
    // in order, left to right; inserted text is not searched again.
    std::string LoadText(std::string_view defaultText, int languageId, int n, Pairs pairs = {});

private:
    const MessageTable* table_;
    int lastLanguageId_ = -1;
};

// Replaces every occurrence of `placeholder` by `value`, left to right, without searching
// the inserted text again.
std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view value);

}  // namespace paramorph

/*
 * Matches a stored English rule message to its interface message number, then fetches that
 * message's text through the caller's lookup. Text that isn't recognised exactly comes back
 * unchanged, so ordinary values can be passed through as well.
 */
#include "app/RuleMessages.h"

#include <array>
#include <utility>

#include "app/MessageTable.h"
#include "model/MessageNumbers.h"

namespace paramorph {

namespace {

constexpr std::string_view kIllegalSettingPrefix = "Illegal Setting of KR3-Parameter P";

// The fixed texts, each with the interface message that says it.
constexpr std::array<std::pair<std::string_view, int>, 6> kFixedMessages = {{
    {"Illegal Setting for KR3-Parameter P15 or P18", 1141},
    {"Illegal Setting for KR3-Parameter P73 and P922", 1142},
    {"Setting on KR4 not possible", 1143},
    {"Not possible on KR4", 1144},
    {"Set Using DIP Switch 2", 1145},
    {"See application note on using PI loop", 1146},
}};

}  // namespace

std::optional<StoredMessage> RecogniseStoredMessage(std::string_view stored) {
    for (const auto& [fixed, message] : kFixedMessages)
        if (stored == fixed) return StoredMessage{message, {}};
    // The fixed texts say "for" where this prefix says "of", so the two kinds can't be confused.
    if (stored.starts_with(kIllegalSettingPrefix)) {
        const std::string_view digits = stored.substr(kIllegalSettingPrefix.size());
        // The whole remainder must be one to nine digits: "P052" yields "052" with its zero kept,
        // while "P", "P12a" or ten digits count as ordinary text.
        if (!digits.empty() && digits.size() <= 9 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos)
            return StoredMessage{MsgRuleIllegalSetting, std::string(digits)};
    }
    return std::nullopt;
}

std::string LocalisedStoredMessage(std::string_view stored,
                                   const std::function<std::string(int)>& text) {
    const std::optional<StoredMessage> known = RecogniseStoredMessage(stored);
    if (!known) return std::string(stored);
    std::string shown = text(known->message);
    // With no text for the message number, the stored English is shown rather than a blank.
    if (shown.empty()) return std::string(stored);
    return known->parameter.empty() ? shown : ReplacePlaceholder(shown, "|1", known->parameter);
}

}  // namespace paramorph

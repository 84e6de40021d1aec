/*
 * Builds the message texts and hands them to ShowMessageBox, which the platform implements. Texts
 * come from the attached context in its interface language, or from a temporary German table when
 * no context is attached.
 */
#include "app/Host.h"

#include "app/AppContext.h"

namespace paramorph {

std::string Host::MessageText(int number, std::string_view value) const {
    const std::pair<std::string_view, std::string_view> pairs[] = {{"|1", value}};
    if (context_ != nullptr)
        return context_->LoadText("error", context_->UiLanguageId(), number, pairs);
    MessageTexts texts;
    return texts.LoadText("error", LanguageGerman, number, pairs);
}

std::string Host::FormatMessage(int number, std::span<const std::string_view> values) const {
    std::string pattern;
    if (context_ != nullptr) {
        pattern = context_->LoadText("error", context_->UiLanguageId(), number);
    } else {
        MessageTexts texts;
        pattern = texts.LoadText("error", LanguageGerman, number);
    }
    // One pass, so that a value holding "|2" stays as it is.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '|' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // Slots count from 0, so "|1" takes values[0]. A marker without a value stays in the
            // text, and only one digit is read: "|10" is "|1" followed by "0".
            const auto slot = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (slot < values.size()) {
                text += values[slot];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

void Host::ShowMessage(int number, std::string_view value) {
    ShowMessageBox(MessageText(number, value));
}

void Host::ShowMessageWithDetail(int number, std::string_view detail) {
    // The detail is added after the lookup, so a "|1" inside it is shown unchanged.
    std::string text = MessageText(number);
    if (!detail.empty()) {
        text += '\n';
        text += detail;
    }
    ShowMessageBox(text);
}

void Host::ShowText(std::string_view text) { ShowMessageBox(text); }

void Host::Notify(WorkflowEvent /*event*/) {}

}  // namespace paramorph

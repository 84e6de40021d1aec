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

void Host::ShowMessage(int number, std::string_view value) {
    ShowMessageBox(MessageText(number, value));
}

void Host::ShowText(std::string_view text) { ShowMessageBox(text); }

void Host::Notify(WorkflowEvent /*event*/) {}

}  // namespace paramorph

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph {

// The conversion rules write their messages in English, since other programs read the files
// that hold them. On screen they are shown in the interface language.

// A message a rule writes in place of a value, recognised in the text as stored: the
// interface message that says the same and the parameter number it names (for the
// illegal-setting message; empty otherwise).
struct StoredMessage {
    int message = 0;
    std::string parameter;
};
std::optional<StoredMessage> RecogniseStoredMessage(std::string_view stored);

// The stored text in the interface language (`text` gives interface message n); any other
// text as it is.
std::string LocalisedStoredMessage(std::string_view stored,
                                   const std::function<std::string(int)>& text);

}  // namespace paramorph

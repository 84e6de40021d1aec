#pragma once

#include <string_view>

namespace paramorph {

// Where the lower layers report to the user: numbered messages of the message table
// (the "|1" placeholder receives `value`) and the few fixed, untranslated texts.
// The application layer's Host implements it.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(int number, std::string_view value = {}) = 0;
    virtual void ShowText(std::string_view text) = 0;
};

}  // namespace paramorph

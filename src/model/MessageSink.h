#pragma once

#include <span>
#include <string>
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

    // Message n with "|1", "|2", ... replaced by values[0], values[1], ..., as text and not
    // shown: for reports built from several messages. Sinks without a message table give the
    // number and the values.
    virtual std::string FormatMessage(int number, std::span<const std::string_view> values) const {
        std::string text = "#" + std::to_string(number);
        for (const std::string_view value : values) {
            text += " | ";
            text += value;
        }
        return text;
    }

    // Lines that make one report (the warnings of one pass over a file): shown together, in
    // one box in the window. By default one ShowText with the lines joined by line ends.
    virtual void ShowLines(std::span<const std::string> lines) {
        std::string text;
        for (const std::string& line : lines) {
            if (!text.empty()) text += '\n';
            text += line;
        }
        ShowText(text);
    }
};

}  // namespace paramorph

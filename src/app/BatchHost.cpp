/*
 * Flattens each message to a single line, queues it until TakeMessages hands the list over, and
 * passes it to the Shown hook.
 */
#include "app/BatchHost.h"

namespace paramorph {

void BatchHost::Line(std::string_view text) {
    // One message, one line.
    std::string line(text);
    // Replaced byte for byte, so a CR LF pair leaves two spaces.
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    messages_.push_back(line);
    Shown(source_, line);
}

std::vector<std::string> BatchHost::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
}

void BatchHost::ShowLines(std::span<const std::string> lines) {
    for (const std::string& line : lines) Line(line);
}

bool BatchHost::AskRetry(std::string_view text) {
    Line(text);
    return false;
}

}  // namespace paramorph

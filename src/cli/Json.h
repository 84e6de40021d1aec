#pragma once

#include <string>
#include <string_view>

namespace paramorph::cli {

// A JSON string literal of UTF-8 text: quotes, backslash and control characters escaped.
std::string JsonString(std::string_view text);

}  // namespace paramorph::cli

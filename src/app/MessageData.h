#pragma once

#include <span>
#include <string_view>

namespace paramorph {

// One message table as it is compiled into the program: the language's file stem
// ("deu", "eng", "esp", "fra", "ita") and the bytes of its text file.
struct EmbeddedMessageFile {
    std::string_view language;
    std::string_view bytes;
};

// The five message tables, generated at build time from resources/strings.
std::span<const EmbeddedMessageFile> EmbeddedMessageFiles();

}  // namespace paramorph

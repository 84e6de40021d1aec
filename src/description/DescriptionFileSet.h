#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace paramorph {

// Where the description files of one drive type and firmware version lie and what they are called:
// <folder>/<prefix><version>.zzz, .ppp, .set and <folder>/<prefix><version><textExtension>.
struct DescriptionFileSet {
    std::filesystem::path folder;  // the device folder
    std::string prefix;            // "krst_", "krvs_", "kr4s_", "kr4v_" (a leading "\" or "/" is
                                   // ignored)
    std::string version;           // three digits, "012"
    std::string textExtension;     // ".deu", ".eng", ".esp", ".fra" or ".ita" (the dot optional)
    // The decimal separator of the user's locale the default texts are read with.
    char decimalSeparator = '.';

    // prefix + version, e.g. "kr4s_012".
    std::string Stem() const;

    // The file name with this extension, e.g. "kr4s_012.zzz".
    std::string FileName(std::string_view extension) const;

    // The full path of the file with this extension (".zzz", or the text extension).
    std::filesystem::path PathOf(std::string_view extension) const;
    std::filesystem::path IndexPath() const { return PathOf(".zzz"); }
    std::filesystem::path DescriptionPath() const { return PathOf(".ppp"); }
    std::filesystem::path DefaultPath() const { return PathOf(".set"); }
    std::filesystem::path TextPath() const { return PathOf(textExtension); }

    // False when prefix, version or extension would name something other than a plain file inside
    // the device folder (a separator, "..", a control character). The version can come from typed
    // text, so the loaders refuse such names instead of following them.
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace paramorph

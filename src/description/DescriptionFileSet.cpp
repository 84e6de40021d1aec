/*
 * Joins prefix, version and extension into file names and paths just as they are given. Building a
 * path checks nothing, so a loader first passes the file name to IsPlainFileName and opens the
 * path only when that agrees.
 */
#include "description/DescriptionFileSet.h"

#include "model/Utf8Path.h"

namespace paramorph {
namespace {

std::string_view WithoutLeadingSeparator(std::string_view text) {
    while (!text.empty() && (text.front() == '\\' || text.front() == '/')) text.remove_prefix(1);
    return text;
}

std::string WithDot(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') return std::string(extension);
    return "." + std::string(extension);
}

}  // namespace

std::string DescriptionFileSet::Stem() const {
    return std::string(WithoutLeadingSeparator(prefix)) + version;
}

std::string DescriptionFileSet::FileName(std::string_view extension) const {
    return Stem() + WithDot(extension);
}

std::filesystem::path DescriptionFileSet::PathOf(std::string_view extension) const {
    return folder / PathFromUtf8(FileName(extension));
}

bool DescriptionFileSet::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Compared unsigned: where char is signed, a UTF-8 byte from 0x80 up would be negative and
        // count as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

}  // namespace paramorph

#include "description/DescriptionFileSet.h"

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
    const std::string name = FileName(extension);
    return folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool DescriptionFileSet::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

}  // namespace paramorph

/*
 * Splits a command line into operands and options and hands each option to a callback, which
 * fetches the value through the same reader. ReadAll sets the name, the inline value and the
 * position before the call; Value may move the position on. A refusal stores its message and
 * returns false, and a false from the callback ends the reading.
 */
#include "cli/OptionReader.h"

#include <algorithm>

#include "app/AppContext.h"
#include "files/DnlFormat.h"
#include "model/TextHelpers.h"

namespace paramorph::cli {

OptionReader::End OptionReader::ReadAll(std::size_t first, std::vector<std::string>& operands,
                                        const ReadOption& readOption) {
    bool onlyOperands = false;
    for (next_ = first; next_ < args_.size();) {
        // The position moves on before the callback runs, so Value finds the next argument there.
        const std::string& arg = args_[next_++];
        if (onlyOperands || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") return End::Help;
        name_ = arg;
        inlineValue_.reset();
        // Only long options split, at the first "=": "--registry=a=b" gives "a=b", while "-o=x"
        // stays whole as a name.
        if (const std::size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name_ = arg.substr(0, eq);
            inlineValue_ = arg.substr(eq + 1);
        }
        if (!readOption(*this)) return End::UsageError;
    }
    return End::AllRead;
}

bool OptionReader::Flag(bool& target) {
    // Even "--json=" is refused, since an empty inline value is still set.
    if (inlineValue_) return Fail("option " + name_ + " takes no value");
    target = true;
    return true;
}

bool OptionReader::Value(std::optional<std::string>& target) {
    // The target itself records the first use, so it must come in unset.
    if (target) return Fail("option " + name_ + " is given twice");
    if (inlineValue_) {
        target = *inlineValue_;
    } else if (next_ < args_.size()) {
        // Taken even when it looks like an option: "--registry --json" gives the value "--json".
        target = args_[next_++];
    }
    if (!target || target->empty()) return Fail("option " + name_ + " needs a value");
    return true;
}

bool OptionReader::VersionValue(std::optional<std::string>& target, std::string_view example) {
    if (!Value(target)) return false;
    if (!IsVersionText(*target)) {
        return Fail("option " + name_ + " needs three digits such as " + std::string(example) +
                    ", not '" + *target + "'");
    }
    return true;
}

bool OptionReader::LanguageValue(std::optional<std::string>& target) {
    if (!Value(target)) return false;
    // Lowered before the look-up, so the error also shows the code in lower case.
    target = LowerAscii(*target);
    const auto languages = Languages();
    if (std::none_of(languages.begin(), languages.end(),
                     [&](const LanguageInfo& language) { return language.code == *target; })) {
        return Fail("unknown language '" + *target + "': use deu, eng, esp, fra or ita");
    }
    return true;
}

bool OptionReader::Fail(std::string error) {
    error_ = std::move(error);
    return false;
}

}  // namespace paramorph::cli

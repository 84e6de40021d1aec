#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paramorph::cli {

// The options of a command line that was read, or the usage error (one line) when it could not
// be.
template <class Options>
struct ParsedOptions {
    std::optional<Options> options;  // nullopt after a usage error
    std::string error;               // the usage error; empty when `options` is set
};

// Reads the arguments of one command, the same way for every command: arguments that are no
// options are operands (so is "-", and everything after "--"); "-h" and "--help" stop the
// reading; an option comes as "--name value", "--name=value" or "-o value". The usage errors
// of options that take a value, take none or are given twice read alike everywhere.
class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

    enum class End {
        AllRead,    // every argument was read
        Help,       // -h or --help: the rest was not read
        UsageError  // Error() says what is wrong
    };
    // Reads one option: its value through Flag, Value, VersionValue or LanguageValue; false
    // after one of them or Fail refused it.
    using ReadOption = std::function<bool(OptionReader& reader)>;

    // Reads the arguments from index `first` on: operands go to `operands` in order, each
    // option to `readOption`.
    End ReadAll(std::size_t first, std::vector<std::string>& operands,
                const ReadOption& readOption);

    // The name of the option being read, without a value given with "=" ("--json").
    const std::string& Name() const { return name_; }

    // The option takes no value: sets `target`.
    bool Flag(bool& target);
    // The option takes a value, given with "=" or as the next argument, not empty and not
    // given twice.
    bool Value(std::optional<std::string>& target);
    // A description version: three decimal digits; `example` is named in the error ("104").
    bool VersionValue(std::optional<std::string>& target, std::string_view example);
    // A language code (deu, eng, esp, fra, ita), taken in lower case.
    bool LanguageValue(std::optional<std::string>& target);

    // Refuses the command line with `error`; returns false.
    bool Fail(std::string error);
    const std::string& Error() const { return error_; }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;  // the argument after the one being read
    std::string name_;
    std::optional<std::string> inlineValue_;
    std::string error_;
};

}  // namespace paramorph::cli

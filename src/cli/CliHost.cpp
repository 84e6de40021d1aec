#include "cli/CliHost.h"

#include "cli/Json.h"

namespace paramorph::cli {

void CliHost::Shown(const std::string& source, const std::string& line) {
    // Texts that name the file themselves ("conveyor.dnl, line 10: ...") get no second name.
    // Control characters (in a file name, say) are shown escaped, never sent to the terminal.
    if (!source.empty() && !line.starts_with(source)) err_ << TerminalText(source) << ": ";
    err_ << TerminalText(line) << '\n';
    err_.flush();
}

}  // namespace paramorph::cli

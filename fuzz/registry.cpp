// Fuzz target: the registry export file reader (RegFileRegistry::Parse) and the discovery of the
// commissioning tools that reads it (FindHostTools, ChooseTextLanguage, FindDeviceFolders). The
// input is the file's bytes.

#include "app/Registry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/AppContext.h"
#include "support/ScriptedHost.h"

namespace {

using namespace paramorph;

constexpr std::string_view kDisplayName = "fuzz.reg";

bool IsLanguageExtension(std::string_view extension) {
    for (const LanguageInfo& language : Languages()) {
        if (language.extension == extension) return true;
    }
    return false;
}

void Discover(const RegFileRegistry& registry) {
    ScriptedHost host;
    AppContext context(host, registry);
    const bool found = context.FindHostTools();
    if (found) {
        fuzz::Expect(host.messages.empty(), "tools found, yet a message was shown");
        fuzz::Expect(!context.TessaroRoot().empty() || !context.OmnivoRoot().empty(),
                     "tools found without a root");
    } else {
        fuzz::Expect(host.messages.size() == 1 && host.messages[0].number == 51,
                     "no tool found without exactly message 51");
        return;
    }
    context.ChooseTextLanguage();
    fuzz::Expect(IsLanguageExtension(context.TextExtension()),
                 "no description text language chosen", context.TextExtension());
    host.ClearRecords();
    if (!context.FindDeviceFolders(DriveLineStandard)) {
        fuzz::Expect(host.messages.size() == 1 && host.messages[0].number >= 52 &&
                         host.messages[0].number <= 54,
                     "missing device folders without exactly one of the messages 52 to 54");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Relative paths in the file are taken relative to this folder; it holds nothing, so the
    // folder tests of the discovery look at nothing of the machine's.
    static const std::filesystem::path base = fuzz::ScratchFolder() / "installation";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto [registry, error] = RegFileRegistry::Parse(bytes, kDisplayName, base);
    if (registry == nullptr) {
        fuzz::Expect(!error.empty(), "refused without an error text");
        fuzz::Expect(error.find(kDisplayName) != std::string::npos,
                     "the error does not name the file", error);
        return 0;
    }
    // A few look-ups beside the ones the discovery makes: the default value, case folding,
    // separators at the ends.
    RegistryValue value;
    for (std::string_view key :
         {"", "software", "SOFTWARE\\NORVANE\\OMNIVO\\", "\\Software\\Norvane"}) {
        for (std::string_view name : {"", "SysPath", "current"}) {
            if (registry->QueryRegistryValue(key, name, value)) {
                (void)registry->ResolvePath(value.AsText());
            }
        }
    }
    Discover(*registry);
    return 0;
}

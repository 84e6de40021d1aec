/*
 * Builds a throwaway tool installation on disk: the constructor writes a registry export into the
 * temporary folder, loads it back and creates the source and target device folders. The folder
 * methods map the chosen tool to paths, and the Add methods write description files there. Both
 * source DNL texts share one list of values, with or without a header in front.
 */
#include "Installation.h"

#include <stdexcept>

#include "support/DescriptionFixture.h"
#include "support/StandardInstallation.h"

namespace paramorph::apptest {

namespace {

std::string Values() {
    std::string body;
    for (const std::string& line :
         {DnlLine(1, 0, "1"), DnlLine(2, 0, "12.50"), DnlLine(3, 0, "3.0"), DnlLine(9, 0, "7"),
          DnlLine(51, 0, "3"), DnlLine(112, 0, "5")}) {
        body += line + "\r\n";
    }
    return body;
}

}  // namespace

std::string SourceDnl(std::string_view deviceVersion) {
    return testsupport::StandardDnlHeader(";Drive: Pump 4", deviceVersion) + Values();
}

std::string SourceDnlWithoutHeader() { return Values(); }

Installation::Installation(Tool t, std::string_view language) : tool(t) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    // The two conditions exclude the other tool rather than select one, so Both passes both and
    // gets both sets of keys.
    if (tool != Tool::Omnivo) text += testsupport::TessaroRegistryKeys(language);
    if (tool != Tool::Tessaro) text += testsupport::OmnivoRegistryKeys(language);
    auto file = folder.Write("registry.reg", text);
    RegistryResult<RegFileRegistry> read = RegFileRegistry::Load(file);
    // Throwing here ends the set-up with the loader's reason, before a test can use a null
    // registry.
    if (!read.registry) throw std::runtime_error(read.error);
    registry = std::move(read.registry);
    std::filesystem::create_directories(SourceFolder());
    std::filesystem::create_directories(TargetFolder());
}

std::filesystem::path Installation::SourceFolder() const {
    // Both takes the Tessaro path here and in TargetFolder, so the constructor creates no Omnivo
    // folders for it.
    return tool == Tool::Omnivo ? folder / "omnivo/Drives/Korvel"
                                : folder / "tessaro/sys/device/Krst";
}

std::filesystem::path Installation::TargetFolder() const {
    return tool == Tool::Omnivo ? folder / "omnivo/Drives/Korvel 4 Standard"
                                : folder / "tessaro/sys/device/Kr4s";
}

void Installation::AddSourceVersion(std::string_view version) {
    testsupport::WriteDescription(SourceFolder(),
                                  testsupport::StandardSourceDescription(version, false));
}

void Installation::AddTargetVersion(std::string_view version) {
    testsupport::WriteDescription(TargetFolder(),
                                  testsupport::StandardTargetDescription(version, false));
}

void Installation::AddStandardVersions() {
    AddSourceVersion("104");
    AddTargetVersion("012");
}

std::string Installation::File(std::string_view relative, std::string_view bytes) const {
    return folder.Write(relative, bytes).string();
}

}  // namespace paramorph::apptest

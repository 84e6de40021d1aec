#pragma once

// A commissioning tool installation in a temporary folder, for the workflow tests: a
// registry export naming Tessaro and/or Omnivo, their device folders, description sets
// built with descgen and source DNL files.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppTestSupport.h"
#include "app/Registry.h"
#include "support/StandardInstallation.h"

namespace paramorph::apptest {

// The descriptions and DNL lines of tests/support/StandardInstallation.h; the workflow tests
// use the descriptions without the parameters that only the window's editors need.
using testsupport::DnlLine;

// A source DNL file with a header (device version 10.4 unless given) and the values
// P1 = 1, P2 = 12.50, P3 = 3.0, P51 = 3, P9 = 7, P112 = 5, lines ended by CR LF.
std::string SourceDnl(std::string_view deviceVersion = "10.4");
// The same values without a header.
std::string SourceDnlWithoutHeader();

struct Installation {
    TempFolder folder;
    std::unique_ptr<RegFileRegistry> registry;

    enum class Tool { Tessaro, Omnivo, Both };

    // Writes the registry (language name as the tool is set) and returns the root that
    // holds the device folders.
    explicit Installation(Tool tool = Tool::Tessaro, std::string_view language = "english");

    std::filesystem::path SourceFolder() const;  // Krst / Korvel
    std::filesystem::path TargetFolder() const;  // Kr4s / Korvel 4 Standard

    // Writes the description files of a version into the folder of its role.
    void AddSourceVersion(std::string_view version);
    void AddTargetVersion(std::string_view version);
    // The standard set-up: source 104, target 012.
    void AddStandardVersions();

    // Writes a file below the installation's folder and returns its path text.
    std::string File(std::string_view relative, std::string_view bytes) const;

    Tool tool;
};

}  // namespace paramorph::apptest

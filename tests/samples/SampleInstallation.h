#pragma once

// Where the sample installation lies and how its parts are reached from the tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "DescriptionSource.h"
#include "description/DescriptionFileSet.h"

namespace paramorph::samples {

// samples/ of the source tree.
std::filesystem::path SamplesDir();

// The device folder that holds the description files of a type prefix ("krst_" -> .../Krst).
std::filesystem::path DeviceFolder(std::string_view prefix);

// Every descgen source in samples/sources, sorted by file name.
std::vector<std::filesystem::path> SourceFiles();

// The parsed source of a stem such as "kr4s_012"; fails the test when it cannot be read.
descgen::DescriptionSource LoadSource(std::string_view stem);

// The description files of a stem in its device folder, with a language text extension.
DescriptionFileSet FilesOf(std::string_view stem, std::string_view textExtension = ".eng");

// A sample DNL file by name ("conveyor.dnl").
std::filesystem::path DnlFile(std::string_view name);

// The versions "000" to "lastVersion" for which <folder>/<prefix><version>.set exists, as the
// program's version search finds them.
std::vector<std::string> InstalledVersions(std::string_view prefix, int lastVersion);

// The five language text extensions with the position of their texts in descgen::Texts.
inline constexpr std::string_view kLanguages[] = {".deu", ".eng", ".esp", ".fra", ".ita"};

// Text without the spaces that pad it to its field.
std::string Trimmed(std::string_view text);

}  // namespace paramorph::samples

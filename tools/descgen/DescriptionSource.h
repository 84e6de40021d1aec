#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// descgen: builds the description files of one drive type and firmware version (index .zzz,
// description .ppp, defaults .set and the five language text files) from a readable source.
// The format of the source is described in tools/descgen/README.md.
namespace paramorph::descgen {

inline constexpr std::size_t kLanguageCount = 5;

// The language text extensions in the order the source gives the texts: deu eng esp fra ita.
const std::array<std::string_view, kLanguageCount>& LanguageExtensions();

// One text per language (UTF-8), in the order of LanguageExtensions.
using Texts = std::array<std::string, kLanguageCount>;
Texts SameText(std::string_view text);

// Type codes written for the type names of the source.
inline constexpr int kTypeInteger = 3;
inline constexpr int kTypeEnumeration = 6;
inline constexpr int kTypeText = 7;
inline constexpr int kTypeFloat = 8;
inline constexpr int kTypeBits = 35;

struct IndexSource {
    int index = 0;
    std::string defaultText;
    std::optional<Texts> text;  // the index text, if the parameter has index texts
};

struct BitSource {
    std::optional<Texts> state0;
    std::optional<Texts> state1;
};

struct ParameterSource {
    int line = 0;  // line of the "param" line in the source text (0 when built in code)
    int number = 0;
    int typeCode = kTypeInteger;
    bool readOnly = false;
    bool binectorIn = false;
    bool connectorIn = false;
    bool binectorOut = false;
    bool connectorOut = false;
    int decimals = 0;
    int quantity = 0;  // unit bytes, signed (-128..127) or as bytes (0..255)
    int conversion = 0;
    std::optional<double> lowerLimit;  // integers for every type but float
    std::optional<double> upperLimit;
    Texts name;
    // A parameter with `indices` is indexed and has one default line per entry; a parameter
    // without has the one default line `defaultText` with index 0.
    std::string defaultText;
    std::vector<IndexSource> indices;
    std::map<int, Texts> valueTexts;    // enumeration: value -> text
    std::map<int, BitSource> bitTexts;  // bit field: bit -> texts of state 0 and 1
    // Expert settings for odd test files: replace what the builder derives.
    std::optional<std::uint16_t> attrWord;
    std::optional<std::uint16_t> linkWord;
    std::optional<int> indexTextCount;

    bool indexed() const { return !indices.empty(); }
};

struct DescriptionSource {
    std::string prefix;   // "kr4s_"
    std::string version;  // "012"
    std::vector<ParameterSource> parameters;

    std::string Stem() const { return prefix + version; }
};

// A refusal of the source: the line it concerns (0 when there is none) and what is wrong.
struct SourceError {
    int line = 0;
    std::string text;
};

// "<source name>, line 12: <text>" (without ", line" when the error has no line).
std::string FormatSourceError(std::string_view sourceName, const SourceError& error);

// Reads the source text. False with `error` for the first thing that is wrong.
bool ParseDescriptionSource(std::string_view text, DescriptionSource& out, SourceError& error);

// The bytes of the eight files.
struct DescriptionImage {
    std::string index;                              // .zzz
    std::string description;                        // .ppp
    std::string defaults;                           // .set
    std::array<std::string, kLanguageCount> texts;  // .deu .eng .esp .fra .ita
};

// Lays the files out. False with `error` when the source cannot be represented (a text longer
// than 32 bytes, a number out of range, texts for a type that has none ...).
bool BuildDescriptionImage(const DescriptionSource& source, DescriptionImage& image,
                           SourceError& error);

// The paths of the eight files in `folder`: <prefix><version>.zzz, .ppp, .set, .deu ... .ita.
std::vector<std::filesystem::path> DescriptionFilePaths(const DescriptionSource& source,
                                                        const std::filesystem::path& folder);

// Builds the image and writes it into `folder` (created if missing). False with a message in
// `error` (the file name and line for a source fault, the path for a write fault).
bool WriteDescriptionFiles(const DescriptionSource& source, const std::filesystem::path& folder,
                           std::string& error);

// Parses `sourceText` (named `sourceName` in messages) and writes its files into `folder`.
bool GenerateDescriptionFiles(std::string_view sourceText, std::string_view sourceName,
                              const std::filesystem::path& folder, std::string& error);

// The program: descgen SOURCE.txt OUTDIR. Returns the exit status (0 done, 1 refused source or
// write failure, 2 wrong usage); messages go to `err`.
int RunDescgen(int argc, const char* const* argv, std::ostream& err);

}  // namespace paramorph::descgen

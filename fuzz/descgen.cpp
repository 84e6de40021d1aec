// Fuzz target: descgen's source parser and the image builder behind it. The input is a source
// text; a parsed source is laid out as description files in memory and the layout is checked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DescriptionSource.h"
#include "FuzzSupport.h"

namespace {

using namespace paramorph::descgen;

std::size_t DefaultLineCount(const DescriptionSource& source) {
    std::size_t lines = 0;
    for (const ParameterSource& parameter : source.parameters) {
        lines += parameter.indexed() ? parameter.indices.size() : 1;
    }
    return lines;
}

void CheckImage(const DescriptionSource& source, const DescriptionImage& image) {
    using paramorph::fuzz::Expect;
    const std::size_t count = source.parameters.size();
    Expect(image.index.size() == 18 * count, "index file is not one 18-byte record per parameter");
    Expect(image.description.size() == 26 * count,
           "description file is not one 26-byte record per parameter");
    // Every default line is 28 characters and CR LF.
    Expect(image.defaults.size() == 30 * DefaultLineCount(source),
           "default file is not one 30-byte line per value");
    for (const std::string& text : image.texts) {
        Expect(text.size() == image.texts[0].size(), "language text files differ in length");
        Expect(text.size() % 34 == 0, "language text file is not made of 34-byte slots");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DescriptionSource source;
    SourceError error;
    if (!ParseDescriptionSource(text, source, error)) {
        paramorph::fuzz::Expect(!error.text.empty(), "refused without an error text");
        (void)FormatSourceError("source.txt", error);
        return 0;
    }
    paramorph::fuzz::Expect(
        !source.prefix.empty() && source.version.size() == 3 && !source.parameters.empty(),
        "accepted a source without prefix, version or parameter");
    DescriptionImage image;
    if (!BuildDescriptionImage(source, image, error)) {
        paramorph::fuzz::Expect(!error.text.empty(), "layout refused without an error text");
        return 0;
    }
    CheckImage(source, image);
    return 0;
}

#pragma once

#include <cstdint>
#include <string>

namespace paramorph {

// Why a set of description files was refused beyond a missing file (which is message 62): only
// where nothing could be described. Damage the load can go on after is a DescriptionDamage
// (description/DescriptionDamage.h) instead. The loaders show LoadFaultText through
// MessageSink::ShowText; the wording lives only here, so that the application can replace it by
// a translation keyed on `kind`.
enum class LoadFaultKind {
    CollidesWithFixedSource,  // default file: a source parameter under the key 0.0 or 1.0
    IndexNumberTwice,         // index file: a parameter number listed twice
    DefaultFileEmpty,         // default file: no parameter line at all
    IndexFileEmpty,           // index file: not one whole record
    DescriptionFileEmpty,     // description file: no byte at all
};

struct LoadFault {
    LoadFaultKind kind = LoadFaultKind::DefaultFileEmpty;
    std::string path;  // the file
    int line = 0;      // 1-based line of the default file
    std::int32_t number = 0;
    std::int32_t index = 0;
    std::int64_t firstOffset = 0;  // IndexNumberTwice: 0-based offsets of the two records
    std::int64_t secondOffset = 0;
    std::string sourceList;  // CollidesWithFixedSource: "binector" or "connector"
};

// One English sentence naming the file and line.
std::string LoadFaultText(const LoadFault& fault);

}  // namespace paramorph

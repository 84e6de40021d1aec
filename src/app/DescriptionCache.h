#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "description/DescriptionFileSet.h"
#include "description/TargetDescription.h"
#include "model/MessageSink.h"
#include "model/ParameterSet.h"

namespace paramorph {

// Builds parameter sets from description files, optionally keeping each set the first
// load of a file set produced, so that a batch of source files reads each description set
// once. Every call hands out a FRESH set: a copy of the kept one with untouched conversion
// records and its own binector and connector source lists, never the kept set itself.
// Keyed by device folder, prefix, version and text extension (which together name drive
// line, version and language). A failed load is not kept: the next call tries again and
// reports again. What a kept load reported while it went on (the damaged description files it
// named) is reported again with every set handed out from it, so that each conversion names them.
class DescriptionCache {
public:
    explicit DescriptionCache(bool keepSets) : keepSets_(keepSets) {}

    bool KeepsSets() const { return keepSets_; }

    // A new source set (without values) for these files; on failure the messages are
    // shown through `sink` and `out` is left untouched.
    bool LoadSourceSet(const DescriptionFileSet& files, MessageSink& sink, ColKR3Set& out);

    // A new target set; on failure `out` is left untouched. `loader` is the workflow's
    // target description (its files are open after a load from disk, as after
    // LoadTargetSet); it is not used when the set is taken from the cache.
    bool LoadTargetSet(const DescriptionFileSet& files, MessageSink& sink,
                       TargetDescription& loader, TargetParameterSet& out);

    // Loads from the description files so far (each kept set counts once).
    int SourceLoads() const { return sourceLoads_; }
    int TargetLoads() const { return targetLoads_; }

    // Copies of a set fresh from the loader.
    static void CopySourceSet(const ColKR3Set& from, ColKR3Set& to);
    static void CopyTargetSet(const TargetParameterSet& from, TargetParameterSet& to);

private:
    using Key = std::tuple<std::string, std::string, std::string, std::string>;
    static Key KeyOf(const DescriptionFileSet& files);

    bool keepSets_;
    // A kept set with the reports its load made (each the lines of one report).
    template <class Set>
    struct Kept {
        std::unique_ptr<Set> set;
        std::vector<std::vector<std::string>> reports;
    };
    std::map<Key, Kept<ColKR3Set>> sources_;
    std::map<Key, Kept<TargetParameterSet>> targets_;
    int sourceLoads_ = 0;
    int targetLoads_ = 0;
};

}  // namespace paramorph

#include "app/DescriptionCache.h"

#include "description/SourceDescription.h"
#include "model/Utf8Path.h"

namespace paramorph {

DescriptionCache::Key DescriptionCache::KeyOf(const DescriptionFileSet& files) {
    return {Utf8FromPath(files.folder.lexically_normal()), files.prefix, files.version,
            files.textExtension};
}

void DescriptionCache::CopySourceSet(const ColKR3Set& from, ColKR3Set& to) {
    ColKR3Set copy;
    copy.Reserve(from.Count());
    for (const CParameterKR3& record : from) copy.EmplaceWith([](CParameterKR3&) {}, record);
    to = std::move(copy);
}

void DescriptionCache::CopyTargetSet(const TargetParameterSet& from, TargetParameterSet& to) {
    TargetParameterSet copy;
    copy.textFiles = from.textFiles;  // the records read their value texts through it
    copy.ColKR4.Reserve(from.ColKR4.Count());
    for (const CParameterKR4& record : from.ColKR4) {
        copy.ColKR4.EmplaceWith(
            [](CParameterKR4& duplicate) {
                // Each record gets its own conversion lists; never share the kept set's.
                duplicate.loginfo().SetColKR3Objects(nullptr);
                duplicate.loginfo().SetColKR4Objects(nullptr);
            },
            record);
    }
    TargetDescription::BuildBinectorSources(copy.ColKR4, copy.BinectorSources);
    TargetDescription::BuildConnectorSources(copy.ColKR4, copy.ConnectorSources);
    to.ConnectorSources.Clear();
    to.BinectorSources.Clear();
    to.ColKR4 = std::move(copy.ColKR4);
    to.BinectorSources = std::move(copy.BinectorSources);
    to.ConnectorSources = std::move(copy.ConnectorSources);
    to.textFiles = std::move(copy.textFiles);
}

bool DescriptionCache::LoadSourceSet(const DescriptionFileSet& files, MessageSink& sink,
                                     ColKR3Set& out) {
    if (!keepSets_) {
        ++sourceLoads_;
        return paramorph::LoadSourceSet(files, sink, out);
    }
    const Key key = KeyOf(files);
    auto it = sources_.find(key);
    if (it == sources_.end()) {
        auto kept = std::make_unique<ColKR3Set>();
        ++sourceLoads_;
        if (!paramorph::LoadSourceSet(files, sink, *kept)) return false;
        it = sources_.emplace(key, std::move(kept)).first;
    }
    CopySourceSet(*it->second, out);
    return true;
}

bool DescriptionCache::LoadTargetSet(const DescriptionFileSet& files, MessageSink& sink,
                                     TargetDescription& loader, TargetParameterSet& out) {
    if (!keepSets_) {
        ++targetLoads_;
        return loader.LoadTargetSet(files, sink, out);
    }
    const Key key = KeyOf(files);
    auto it = targets_.find(key);
    if (it == targets_.end()) {
        auto kept = std::make_unique<TargetParameterSet>();
        ++targetLoads_;
        TargetDescription own;
        if (!own.LoadTargetSet(files, sink, *kept)) return false;
        own.CloseTargetDescriptionFiles();
        it = targets_.emplace(key, std::move(kept)).first;
    }
    CopyTargetSet(*it->second, out);
    return true;
}

}  // namespace paramorph

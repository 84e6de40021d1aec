/*
 * Loads description sets either straight into the caller's set or, when keepSets_ is on, once per
 * distinct set of files into a kept master that is copied out on each request. KeptSet does the
 * lookup and the first load, recording the reports shown so that a later hit shows them again. The
 * copies are independent of the master, so a caller can change its set without affecting the next
 * one handed out.
 */
#include "app/DescriptionCache.h"

#include "description/SourceDescription.h"
#include "model/Utf8Path.h"

namespace paramorph {
namespace {

// Passes everything on to the real sink and keeps the reports shown, to be shown again.
class RecordingSink final : public MessageSink {
public:
    explicit RecordingSink(MessageSink& sink) : sink_(sink) {}
    void ShowMessage(int number, std::string_view value) override {
        sink_.ShowMessage(number, value);
    }
    void ShowText(std::string_view text) override {
        // Stored as a list of one line, so a single text comes back through ShowLines when it is
        // shown again.
        reports.push_back({std::string(text)});
        sink_.ShowText(text);
    }
    void ShowLines(std::span<const std::string> lines) override {
        reports.emplace_back(lines.begin(), lines.end());
        sink_.ShowLines(lines);
    }
    std::string FormatMessage(int number, std::span<const std::string_view> values) const override {
        return sink_.FormatMessage(number, values);
    }

    std::vector<std::vector<std::string>> reports;

private:
    MessageSink& sink_;
};

void ShowAgain(const std::vector<std::vector<std::string>>& reports, MessageSink& sink) {
    for (const std::vector<std::string>& lines : reports) sink.ShowLines(lines);
}

// The set kept under `key`: loaded by `load(sink, set)` the first time (counted in `loads`),
// with the messages of that load kept; every later time those messages are shown again.
// Null when the load fails (nothing is kept then).
template <class KeptSets, class Load>
auto* KeptSet(KeptSets& kept, const typename KeptSets::key_type& key, MessageSink& sink, int& loads,
              Load load) {
    using Entry = typename KeptSets::mapped_type;
    using Set = typename decltype(Entry::set)::element_type;
    auto it = kept.find(key);
    if (it == kept.end()) {
        // Built outside the map and moved in only after a successful load: a failure leaves no
        // entry, and the next request for the key tries again. The counter rises before the
        // attempt, so failed loads count too.
        Entry fresh{std::make_unique<Set>(), {}};
        ++loads;
        RecordingSink recording(sink);
        // The cast gives both returns the same type, which the deduced `auto*` needs.
        if (!load(recording, *fresh.set)) return static_cast<Set*>(nullptr);
        fresh.reports = std::move(recording.reports);
        it = kept.emplace(key, std::move(fresh)).first;
    } else {
        ShowAgain(it->second.reports, sink);
    }
    return it->second.set.get();
}

}  // namespace

DescriptionCache::Key DescriptionCache::KeyOf(const DescriptionFileSet& files) {
    // The folder is normalised as text only: "data/./x" and "data/x" share one entry, but a
    // relative and an absolute path to the same folder do not.
    return {PathText(files.folder.lexically_normal()), files.prefix, files.version,
            files.textExtension};
}

void DescriptionCache::CopySourceSet(const ColKR3Set& from, ColKR3Set& to) {
    // Filled completely before `to` is touched, so `to` changes only in the final move.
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
    // Built anew from the copied records instead of being taken over from `from`, so the lists
    // belong to this copy.
    TargetDescription::BuildBinectorSources(copy.ColKR4, copy.BinectorSources);
    TargetDescription::BuildConnectorSources(copy.ColKR4, copy.ConnectorSources);
    // The order matters: lists derived from the old records are emptied before those records are
    // replaced, and the old textFiles goes last, once no old record is left to read through it.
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
        // Qualified because the member function of the same name hides the free one.
        return paramorph::LoadSourceSet(files, sink, out);
    }
    const ColKR3Set* kept = KeptSet(sources_, KeyOf(files), sink, sourceLoads_,
                                    [&files](MessageSink& recording, ColKR3Set& set) {
                                        return paramorph::LoadSourceSet(files, recording, set);
                                    });
    // On failure `out` keeps what it held, since only the copy below writes to it.
    if (!kept) return false;
    CopySourceSet(*kept, out);
    return true;
}

bool DescriptionCache::LoadTargetSet(const DescriptionFileSet& files, MessageSink& sink,
                                     TargetDescription& loader, TargetParameterSet& out) {
    if (!keepSets_) {
        ++targetLoads_;
        return loader.LoadTargetSet(files, sink, out);
    }
    const TargetParameterSet* kept =
        KeptSet(targets_, KeyOf(files), sink, targetLoads_,
                [&files](MessageSink& recording, TargetParameterSet& set) {
                    // With sets kept, the caller's `loader` is not used, whether the set is found
                    // or loaded. This temporary one fills the master and closes its description
                    // files before it goes out of scope.
                    TargetDescription own;
                    if (!own.LoadTargetSet(files, recording, set)) return false;
                    own.CloseTargetDescriptionFiles();
                    return true;
                });
    if (!kept) return false;
    CopyTargetSet(*kept, out);
    return true;
}

}  // namespace paramorph

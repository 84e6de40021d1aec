/*
 * Keeps the target set and its edit history in step. A new or released target clears the history,
 * ChangeValue alters the record before it records the step, and undo or redo takes a step from the
 * history and writes its stored states back through Apply. Records are looked up by key at each
 * use, so no step depends on a record's address.
 */
#include "app/ConversionDocument.h"

#include <filesystem>

#include "model/Utf8Path.h"

namespace paramorph {

void ConversionDocument::TakeSourceFile(std::string file, int driveLine, bool noHeader) {
    sourceFile_ = std::move(file);
    driveLine_ = driveLine;
    noHeader_ = noHeader;
    targetFile_.clear();
}

std::unique_ptr<ColKR3Set> ConversionDocument::ReplaceSourceSet(std::unique_ptr<ColKR3Set> set) {
    // After the swap `set` holds the old one, so returning it hands ownership to the caller
    // instead of destroying it here.
    std::swap(colKR3_, set);
    return set;
}

std::unique_ptr<TargetParameterSet> ConversionDocument::InstallTarget(
    std::unique_ptr<TargetParameterSet> set, TargetOrigin origin, HeaderLines header) {
    std::swap(target_, set);
    origin_ = origin;
    targetHeader_ = std::move(header);
    history_.Clear(false);
    return set;
}

std::unique_ptr<TargetParameterSet> ConversionDocument::SwapTargetTexts(
    std::unique_ptr<TargetParameterSet> set) {
    // Origin, header and history stay untouched; recorded steps still fit because Apply looks
    // their keys up in the new set.
    std::swap(target_, set);
    return set;
}

void ConversionDocument::ReleaseTarget() {
    target_.reset();
    origin_ = TargetOrigin::None;
    history_.Clear(true);
}

void ConversionDocument::Saved(std::string targetFile, std::string logFile) {
    targetFile_ = std::move(targetFile);
    logFile_ = std::move(logFile);
    // Reads the member, since the parameter has been moved from.
    lastSaveFolder_ = PathText(PathFromUtf8(targetFile_).parent_path());
    history_.MarkSaved();
}

bool ConversionDocument::ChangeValue(const std::string& key,
                                     const CParameterKR4::ValueState& after) {
    CParameterKR4* record = target_ ? target_->ColKR4.Find(key) : nullptr;
    if (!record) return false;
    // Taken before the restore overwrites it; SValue below then gives the new value for the step's
    // name.
    CParameterKR4::ValueState before = record->CaptureValueState();
    if (before == after) return false;
    record->RestoreValueState(after);
    const std::string id = record->isIndexed() ? key : std::to_string(record->number());
    history_.Record({{key, std::move(before), after}}, "P" + id + " = " + record->SValue());
    return true;
}

void ConversionDocument::RecordChanges(TargetValueChanges changes, std::string description) {
    if (changes.empty()) return;
    history_.Record(std::move(changes), std::move(description));
}

void ConversionDocument::Apply(const TargetValueChanges& changes, bool before) {
    if (!target_) return;
    for (const TargetValueChange& change : changes) {
        // A key the set lacks is skipped.
        if (CParameterKR4* record = target_->ColKR4.Find(change.key))
            record->RestoreValueState(before ? change.before : change.after);
    }
}

bool ConversionDocument::Undo() {
    const EditHistory::Step* step = history_.Undo();
    if (step) Apply(step->changes, true);
    return step != nullptr;
}

bool ConversionDocument::Redo() {
    const EditHistory::Step* step = history_.Redo();
    if (step) Apply(step->changes, false);
    return step != nullptr;
}

}  // namespace paramorph

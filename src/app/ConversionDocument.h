#pragma once

#include <memory>
#include <string>

#include "app/EditHistory.h"
#include "description/TargetDescription.h"
#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/ParameterSet.h"

namespace paramorph {

// How the current target set came about; a language change rebuilds it the same way.
enum class TargetOrigin {
    None,       // no target set
    Converted,  // Convert (possibly followed by Accept defaults and edits)
    Defaults    // Accept defaults without a conversion
};

// A conversion in progress: the source file and its set, the target set with its header and
// where it was saved, and the history of what was done to the target values. "Modified" is
// the history away from the position the target file was saved at; a set that was never
// saved is modified from the start. Every change of a target value goes through here
// (ChangeValue, RecordChanges), so undo, redo and the question about unsaved work see all of
// them. It knows nothing of windows or menus; `Workflow` drives it.
class ConversionDocument {
public:
    // --- the source ----------------------------------------------------------------------
    // A new source file was taken: its name, drive line and whether it has a header. The
    // target file of the previous one is forgotten (the target set must be released first).
    void TakeSourceFile(std::string file, int driveLine, bool noHeader);
    // The shown source set; returns the one it replaces (the target's lists may still point
    // into it: keep it until the target set is replaced too).
    std::unique_ptr<ColKR3Set> ReplaceSourceSet(std::unique_ptr<ColKR3Set> set);
    void SetDriveLine(int driveLine) { driveLine_ = driveLine; }

    // --- the target set ------------------------------------------------------------------
    // A new target set (converted or at its defaults): the history starts empty, not saved.
    // Returns the set it replaces.
    std::unique_ptr<TargetParameterSet> InstallTarget(std::unique_ptr<TargetParameterSet> set,
                                                      TargetOrigin origin, HeaderLines header);
    // The same parameters with other description texts (a change of language): values,
    // history and saved state stay. Returns the set it replaces.
    std::unique_ptr<TargetParameterSet> SwapTargetTexts(std::unique_ptr<TargetParameterSet> set);
    // No target set any more; nothing is left to save.
    void ReleaseTarget();
    // The target file and its log were written from the current state.
    void Saved(std::string targetFile, std::string logFile);

    // --- edits ---------------------------------------------------------------------------
    // The record of `key` takes the state `after` (an editor's accepted value), one step of
    // the history named "P<number> = <value>" ("P<number>.<index>" for an indexed one).
    // False, and nothing recorded, when there is no such record or the state is its own.
    bool ChangeValue(const std::string& key, const CParameterKR4::ValueState& after);
    // Changes already made in the records (Accept defaults) become one step; none when empty.
    void RecordChanges(TargetValueChanges changes, std::string description);
    // Takes back / does again the step of the history; false when there is none.
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return history_; }
    bool Modified() const { return !history_.AtSavedPoint(); }

    // --- state ---------------------------------------------------------------------------
    const std::string& SourceFile() const { return sourceFile_; }
    const std::string& TargetFile() const { return targetFile_; }
    const std::string& LogFile() const { return logFile_; }
    // The folder of the last save, kept when another source file is taken.
    const std::string& LastSaveFolder() const { return lastSaveFolder_; }
    int DriveLine() const { return driveLine_; }
    bool NoHeader() const { return noHeader_; }
    ColKR3Set* ColKR3() const { return colKR3_.get(); }
    TargetParameterSet* TargetSet() const { return target_.get(); }
    ColKR4Set* ColKR4() const { return target_ ? &target_->ColKR4 : nullptr; }
    const HeaderLines& TargetHeader() const { return targetHeader_; }
    TargetOrigin Origin() const { return origin_; }

private:
    void Apply(const TargetValueChanges& changes, bool before);

    std::string sourceFile_;
    std::string targetFile_;
    std::string logFile_;
    std::string lastSaveFolder_;
    int driveLine_ = DriveLineNone;
    bool noHeader_ = false;
    std::unique_ptr<ColKR3Set> colKR3_;
    std::unique_ptr<TargetParameterSet> target_;
    HeaderLines targetHeader_;
    TargetOrigin origin_ = TargetOrigin::None;
    EditHistory history_;
};

}  // namespace paramorph

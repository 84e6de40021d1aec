#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/CParameterKR4.h"

namespace paramorph {

// One target record's value before and after a change, by key: what undo and redo put back.
struct TargetValueChange {
    std::string key;
    CParameterKR4::ValueState before;
    CParameterKR4::ValueState after;
};
using TargetValueChanges = std::vector<TargetValueChange>;

// The steps of a target set's edits in order, a position between them (steps before it are
// done, steps after it undone) and the position the file was saved at. It holds the changes
// only; applying them to the records is the document's work.
class EditHistory {
public:
    struct Step {
        TargetValueChanges changes;
        // "P1120 = 12.50"; empty for a step named by its command (Accept defaults).
        std::string description;
    };

    // A step that is done already. Steps undone before it can no longer be redone; when
    // the saved position was among them, no position is the saved one any more.
    void Record(TargetValueChanges changes, std::string description);
    // The step the next Undo / Redo takes back / does again; nullptr when there is none.
    const Step* NextUndo() const;
    const Step* NextRedo() const;
    // Moves the position one step back / forward and returns the step passed; nullptr (and
    // nothing moved) when there is none.
    const Step* Undo();
    const Step* Redo();

    std::size_t Size() const { return steps_.size(); }
    // The steps that are done (before the position), oldest first.
    std::span<const Step> Done() const { return {steps_.data(), position_}; }
    std::size_t Position() const { return position_; }
    // The position is the one the file was saved at: nothing to save.
    bool AtSavedPoint() const { return saved_ == position_; }
    void MarkSaved() { saved_ = position_; }
    // Forgets every step (a new target set or none). `saved`: the empty history is what the
    // files hold (no target set); otherwise the new set has not been saved yet.
    void Clear(bool saved);

private:
    std::vector<Step> steps_;
    std::size_t position_ = 0;
    std::optional<std::size_t> saved_ = 0;
};

}  // namespace paramorph

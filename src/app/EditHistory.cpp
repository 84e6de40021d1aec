/*
 * Keeps undo and redo as one list with a position: moving the position undoes or redoes, and
 * recording cuts off what lies beyond it.
 */
#include "app/EditHistory.h"

namespace paramorph {

void EditHistory::Record(TargetValueChanges changes, std::string description) {
    // Checked before position_ moves: saved at 3 and undone to 1, a new step gives position 2, and
    // a further one would reach 3 and wrongly look saved.
    if (saved_ && *saved_ > position_) saved_.reset();  // the saved state cannot come back
    steps_.resize(position_);
    steps_.push_back(Step{std::move(changes), std::move(description)});
    position_ = steps_.size();
}

const EditHistory::Step* EditHistory::NextUndo() const {
    return position_ > 0 ? &steps_[position_ - 1] : nullptr;
}

const EditHistory::Step* EditHistory::NextRedo() const {
    return position_ < steps_.size() ? &steps_[position_] : nullptr;
}

// The result points into steps_, so it must not be used after the next Record or Clear.
const EditHistory::Step* EditHistory::Undo() {
    const Step* step = NextUndo();
    if (step) --position_;
    return step;
}

const EditHistory::Step* EditHistory::Redo() {
    const Step* step = NextRedo();
    if (step) ++position_;
    return step;
}

void EditHistory::Clear(bool saved) {
    steps_.clear();
    position_ = 0;
    saved_ = saved ? std::optional<std::size_t>(0) : std::nullopt;
}

}  // namespace paramorph

/*
 * Accessors for a record's optional block of lists and note: asking for a list creates the block
 * and the list on first use, while reading the note of a record without the block gives a shared
 * empty string.
 */
#include "model/CLogInfo.h"

namespace paramorph {

const std::shared_ptr<KR3List>& CLogInfo::ColKR3Objects() const {
    Extra& extra = TheExtra();
    if (!extra.colKR3) extra.colKR3 = std::make_shared<KR3List>();
    return extra.colKR3;
}

const std::shared_ptr<KR4List>& CLogInfo::ColKR4Objects() const {
    Extra& extra = TheExtra();
    if (!extra.colKR4) extra.colKR4 = std::make_shared<KR4List>();
    return extra.colKR4;
}

void CLogInfo::SetColKR3Objects(std::shared_ptr<KR3List> list) {
    // Clearing what was never there must not allocate the block, so a record without one stays at
    // a single pointer.
    if (!list && !extra_) return;
    TheExtra().colKR3 = std::move(list);
}

void CLogInfo::SetColKR4Objects(std::shared_ptr<KR4List> list) {
    if (!list && !extra_) return;
    TheExtra().colKR4 = std::move(list);
}

const std::string& CLogInfo::LogText() const {
    static const std::string kNone;
    return extra_ ? extra_->logText : kNone;
}

void CLogInfo::SetLogText(std::string text) {
    if (text.empty() && !extra_) return;
    TheExtra().logText = std::move(text);
}

}  // namespace paramorph

#include "model/CLogInfo.h"

namespace paramorph {

const std::shared_ptr<KR3List>& CLogInfo::ColKR3Objects() const {
    if (!colKR3_) colKR3_ = std::make_shared<KR3List>();
    return colKR3_;
}

const std::shared_ptr<KR4List>& CLogInfo::ColKR4Objects() const {
    if (!colKR4_) colKR4_ = std::make_shared<KR4List>();
    return colKR4_;
}

}  // namespace paramorph

#include "ui/VersionChoice.h"

#include <algorithm>

#include "ui/frmInputKR3Version.h"
#include "ui/frmInputKR4Version.h"

namespace paramorph {

std::string ChooseVersionWithDialog(QWidget* owner, VersionKind kind,
                                    const std::vector<std::string>& candidates,
                                    std::string_view preselected) {
    const std::string chosen = kind == VersionKind::Source
                                   ? frmInputKR3Version::Choose(candidates, owner)
                                   : frmInputKR4Version::Choose(candidates, owner);
    if (chosen.empty()) return {};  // cancelled
    // The dialogs offer only the candidates; anything else means the list was empty.
    if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
        return std::string(preselected);
    return chosen;
}

}  // namespace paramorph

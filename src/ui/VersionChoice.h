#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Host.h"

class QWidget;

namespace paramorph {

// Shows the version dialog of the kind (source: frmInputKR3Version, target:
// frmInputKR4Version) modal over `owner` and returns the version taken.
std::string ChooseVersionWithDialog(QWidget* owner, VersionKind kind,
                                    const std::vector<std::string>& candidates,
                                    std::string_view preselected);

}  // namespace paramorph

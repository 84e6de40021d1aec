#include "ui/frmInputKR3Version.h"

namespace paramorph {

frmInputKR3Version::frmInputKR3Version(QWidget* parent)
    : VersionDialog("frmInputKR3Version", "cboKR3Versions", 300, parent) {}

std::string frmInputKR3Version::Choose(const std::vector<std::string>& candidates,
                                       QWidget* parent) {
    frmInputKR3Version dialog(parent);
    dialog.SetColKR3Versions(candidates);
    dialog.Initialize();
    dialog.exec();
    return dialog.sourceVersion();
}

}  // namespace paramorph

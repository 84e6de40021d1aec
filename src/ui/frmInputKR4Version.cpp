/*
 * Sets up the shared VersionDialog with the names and prompt for the target version, and wraps its
 * use in one blocking call.
 */
#include "ui/frmInputKR4Version.h"

#include "model/MessageNumbers.h"

namespace paramorph {

frmInputKR4Version::frmInputKR4Version(QWidget* parent)
    : VersionDialog("frmInputKR4Version", "cboKR4Versions", MsgChooseTargetVersionStandard,
                    parent) {}

std::string frmInputKR4Version::Choose(const std::vector<std::string>& candidates,
                                       QWidget* parent) {
    // Candidates first, then Initialize, then the modal loop.
    frmInputKR4Version dialog(parent);
    dialog.SetColKR4Versions(candidates);
    dialog.Initialize();
    dialog.exec();
    return dialog.targetVersion();
}

}  // namespace paramorph

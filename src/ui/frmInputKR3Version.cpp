/*
 * Sets up the shared VersionDialog with the names and prompt for the source version, and wraps its
 * use in one blocking call.
 */
#include "ui/frmInputKR3Version.h"

#include "model/MessageNumbers.h"

namespace paramorph {

frmInputKR3Version::frmInputKR3Version(QWidget* parent)
    : VersionDialog("frmInputKR3Version", "cboKR3Versions", MsgChooseSourceVersion, parent) {}

std::string frmInputKR3Version::Choose(const std::vector<std::string>& candidates,
                                       QWidget* parent) {
    // The candidates must be in place before Initialize.
    frmInputKR3Version dialog(parent);
    dialog.SetColKR3Versions(candidates);
    dialog.Initialize();
    dialog.exec();
    return dialog.sourceVersion();
}

}  // namespace paramorph

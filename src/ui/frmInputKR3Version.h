#pragma once

#include <string>
#include <vector>

#include "ui/VersionDialog.h"

namespace paramorph {

// Asks which installed firmware version of the source (generation-3) drive to use when the
// device folder holds description files for several.
class frmInputKR3Version : public VersionDialog {
    Q_OBJECT
public:
    explicit frmInputKR3Version(QWidget* parent = nullptr);

    // The candidate version texts ("010", "012", "100"), ascending; set before Initialize.
    const std::vector<std::string>& ColKR3Versions() const { return candidates_; }
    void SetColKR3Versions(std::vector<std::string> versions) { candidates_ = std::move(versions); }

    // The version taken when the dialog closed with OK; "" after Cancel.
    const std::string& sourceVersion() const { return ChosenVersion(); }

    QComboBox* cboKR3Versions() const { return versions_; }

    // Loads the dialog for the candidates, shows it modal and returns the version taken.
    static std::string Choose(const std::vector<std::string>& candidates,
                              QWidget* parent = nullptr);
};

}  // namespace paramorph

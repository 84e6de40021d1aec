#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace paramorph {

// Shows the header lines of the opened source file (the drive information the
// commissioning tool wrote), each without its leading ";" and with tabs as single spaces.
class frmDriveInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmDriveInfo(const std::vector<std::string>& sourceHeader, QWidget* parent = nullptr);

    // The list entry of one header line.
    static QString EntryOf(const std::string& headerLine);

    QListWidget* lstDriveInfo() const { return lstDriveInfo_; }
    QPushButton* cmdOk() const { return cmdOk_; }

private:
    QListWidget* lstDriveInfo_;
    QPushButton* cmdOk_;
};

}  // namespace paramorph

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace paramorph {

// The about box: program name, version and the copyright line of the current language.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);

    // "major.minor" with the minor number in at least two digits, then ".revision" in at
    // least four digits when the revision is not 0: 1.00, 1.00.0003.
    static QString VersionText(int major, int minor, int revision);
    // The version text of a "major.minor.revision" version string (missing parts count 0).
    static QString VersionTextOf(const QString& versionString);

    QLabel* lblVersionNr() const { return lblVersionNr_; }
    QLabel* lblCopyright() const { return lblCopyright_; }

private:
    QLabel* lblParamorph_;
    QLabel* lblVersionText_;
    QLabel* lblVersionNr_;
    QLabel* lblCopyright_;
    QPushButton* cmdOk_;
};

}  // namespace paramorph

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

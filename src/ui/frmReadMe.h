#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace paramorph {

// Shows the readme file of the current language ("readme" + text extension in the
// program's folder) in a fixed-pitch list. A missing file leaves the list empty.
class frmReadMe : public QDialog {
    Q_OBJECT
public:
    frmReadMe(const QString& programFolder, const QString& textExtension,
              QWidget* parent = nullptr);

    // The readme file the dialog reads.
    static QString ReadMePath(const QString& programFolder, const QString& textExtension);

    QListWidget* lstReadme() const { return lstReadme_; }
    QPushButton* cmdClose() const { return cmdClose_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QListWidget* lstReadme_;
    QPushButton* cmdClose_;
};

}  // namespace paramorph

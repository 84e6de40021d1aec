#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace paramorph {

// A read-only window with the text of the conversion log, for desktops where no program is
// registered to open it.
class frmLogView : public QDialog {
    Q_OBJECT
public:
    // Reads the log (single-byte text in the Windows code page 1252). A file that cannot be
    // read shows a message naming it instead.
    explicit frmLogView(const QString& logFile, QWidget* parent = nullptr);

    QPlainTextEdit* txtLog() const { return txtLog_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    // False when the file could not be read.
    bool Loaded() const { return loaded_; }

private:
    QPlainTextEdit* txtLog_;
    QPushButton* cmdClose_;
    bool loaded_ = false;
};

}  // namespace paramorph

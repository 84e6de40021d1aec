#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace paramorph {

// A read-only window with the text of the conversion log, for desktops where no program is
// registered to open it. The keys move a cursor through the text (Ctrl+Home, Ctrl+End, Page
// Down, ...); Ctrl+F goes to the find field, Enter and F3 find the next match, Shift+F3 the
// previous one, wrapping round at the ends.
class frmLogView : public QDialog {
    Q_OBJECT
public:
    // Reads the log (single-byte text in the Windows code page 1252). A file that cannot be
    // read shows a message naming it instead.
    explicit frmLogView(const QString& logFile, QWidget* parent = nullptr);

    QPlainTextEdit* txtLog() const { return txtLog_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QLineEdit* txtFind() const { return txtFind_; }
    QLabel* lblFindResult() const { return lblFindResult_; }
    // False when the file could not be read.
    bool Loaded() const { return loaded_; }

    // Selects the next (or previous) match of the find field's text after (or before) the
    // cursor, wrapping round; false, and a message beside the field, when there is none.
    bool FindInLog(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFindRow();
    // The platform's Find keys (Ctrl+F where it has none), F3 and Shift+F3.
    void AddFindKeys();
    void LoadLog(const QString& logFile);
    QPlainTextEdit* txtLog_;
    QPushButton* cmdClose_;
    QLineEdit* txtFind_;
    QPushButton* cmdFindNext_;
    QPushButton* cmdFindPrevious_;
    QLabel* lblFindResult_;
    bool loaded_ = false;
};

}  // namespace paramorph

#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>

#include "app/DnlCompare.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace paramorph {

class frmParamorph;
class Workflow;

// The result of comparing the parameters shown in the main window ("here") with a parameter
// file ("there"): a table of key, name, value here, value there and unit, coloured by kind
// (the legend names the colours), the header lines that differ on top, a toggle that hides
// the equal parameters (on at the start), copying of the selected rows as text (Copy button
// and the platform's copy keys) and the counts in the status line.
class frmCompare : public QDialog {
    Q_OBJECT
public:
    frmCompare(CompareResult result, const QString& here, const QString& there,
               QWidget* parent = nullptr);

    QTableWidget* lvwCompare() const { return table_; }
    QCheckBox* chkDifferencesOnly() const { return differencesOnly_; }
    QStatusBar* StatusLine() const { return status_; }
    QPushButton* cmdCopy() const { return copy_; }
    QPushButton* cmdClose() const { return close_; }
    const CompareResult& Result() const { return result_; }

    // The selected rows as text: one line per row, the columns separated by tabs.
    QString SelectedRowsText() const;

public slots:
    // Puts SelectedRowsText on the clipboard.
    void CopySelectedRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    CompareResult result_;
    QTableWidget* table_;
    QCheckBox* differencesOnly_;
    QStatusBar* status_;
    QPushButton* copy_;
    QPushButton* close_;
};

// Compares what the window shows with the parameter file at `otherPath`: the target set when
// there is one (converted or at its defaults, as it would be saved), else the source file.
// A file that cannot be compared (unreadable, empty, no DNL file, another drive generation)
// is reported in a message box naming it; the result is then null.
std::unique_ptr<frmCompare> BuildCompareWindow(Workflow& workflow, const std::string& otherPath,
                                               QWidget* parent);

// Adds File > Compare with... to the main window: asks for a parameter file and shows the
// compare window. Enabled while a source file is loaded.
void AddCompareCommand(frmParamorph& window);

}  // namespace paramorph

#pragma once

#include <QDialog>
#include <optional>

#include "ui/DialogParts.h"
#include "ui/plant/PlantRun.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace paramorph {

// The sources of a plant conversion and where their targets go: source files, added one by
// one or as every DNL file of a folder; the output folder; whether what stays open takes its
// default; whether drives that need attention are saved; a decisions file to apply.
class PlantSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Starts with the choices of the last conversion (sources, folder, options).
    PlantSetupDialog(const PlantRequest& last, QWidget* parent);

    // The request as chosen (decisions not yet read: see DecisionsFile()).
    PlantRequest Request() const;
    QString DecisionsFile() const;

    // For tests and for drops: adds files (folders add their DNL files).
    void AddSources(const QStringList& paths);
    void SetOutputFolder(const QString& folder);
    void SetDecisionsFile(const QString& file);
    QListWidget* SourceList() const { return sources_; }

    void accept() override;

private:
    void BuildLayout();
    void SetCaptions(const DialogButtons& buttons);
    void ChooseFiles();
    void ChooseFolder();
    void ChooseOutputFolder();
    void ChooseDecisions();
    void RemoveSelected();

    QListWidget* sources_ = nullptr;
    QLineEdit* output_ = nullptr;
    QLineEdit* decisions_ = nullptr;
    QCheckBox* acceptDefaults_ = nullptr;
    QCheckBox* strict_ = nullptr;
};

// The DNL files of a folder (not its subfolders), sorted by name.
QStringList DnlFilesIn(const QString& folder);

}  // namespace paramorph

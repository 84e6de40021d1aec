/*
 * Collects the input of a plant conversion in a modal dialog and turns it into a PlantRequest. The
 * constructor builds the widgets, then fills them from the previous request; the browse buttons
 * and the public setters write to the same fields. Paths are shown with the platform's separators
 * and go back to forward slashes when Request or DecisionsFile reads them. accept lets the dialog
 * close only with at least one source and an existing output folder, so callers should read the
 * request after exec() has returned Accepted.
 */
#include "ui/plant/PlantSetupDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "ui/AccessKeys.h"
#include "ui/DialogParts.h"
#include "ui/UiText.h"

namespace paramorph {

namespace pm = plant_messages;

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Undoes Native: on Windows C:\a\b.dnl becomes C:/a/b.dnl, the form a request carries.
std::string Utf8(const QString& text) { return QDir::fromNativeSeparators(text).toStdString(); }

}  // namespace

// The extension is compared here without regard to case, so pump.DNL is found on a case-sensitive
// file system too. suffix() is the part after the last dot: a.dnl.bak is left out. Unreadable
// files and a missing folder add nothing.
QStringList DnlFilesIn(const QString& folder) {
    QStringList files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().compare(QStringLiteral("dnl"), Qt::CaseInsensitive) == 0)
            files << entry.absoluteFilePath();
    }
    return files;
}

// BuildLayout must come first because it creates the fields filled below. Of the last decisions
// only the file's path is shown, not its content.
PlantSetupDialog::PlantSetupDialog(const PlantRequest& last, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPlantSetup"));
    setWindowTitle(UiText(pm::WindowTitle));
    BuildLayout();
    for (const std::string& source : last.sources)
        sources_->addItem(Native(QString::fromStdString(source)));
    output_->setText(Native(QString::fromStdString(last.outputFolder)));
    acceptDefaults_->setChecked(last.acceptDefaults);
    strict_->setChecked(last.strict);
    if (last.decisions) decisions_->setText(Native(QString::fromStdString(last.decisions->file)));
    resize(640, 420);
}

// Creates the widgets under fixed object names, by which SetCaptions finds those not kept as
// members. Captions come last, when the widgets they belong to exist.
void PlantSetupDialog::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* sourcesLabel = MakeLabel(this, "lblSources");
    sources_ = new QListWidget(this);
    sources_->setObjectName(QStringLiteral("lstSources"));
    sources_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sourcesLabel->setBuddy(sources_);
    auto* sourceButtons = new QHBoxLayout;
    QPushButton* addFiles = MakeButton(this, "cmdAddFiles");
    QPushButton* addFolder = MakeButton(this, "cmdAddFolder");
    QPushButton* remove = MakeButton(this, "cmdRemove");
    sourceButtons->addWidget(addFiles);
    sourceButtons->addWidget(addFolder);
    sourceButtons->addWidget(remove);
    sourceButtons->addStretch();
    connect(addFiles, &QPushButton::clicked, this, &PlantSetupDialog::ChooseFiles);
    connect(addFolder, &QPushButton::clicked, this, &PlantSetupDialog::ChooseFolder);
    connect(remove, &QPushButton::clicked, this, &PlantSetupDialog::RemoveSelected);

    auto* grid = new QGridLayout;
    // Builds one line of label, field and button. `edit` is a reference to the member pointer, so
    // the call itself sets output_ or decisions_; the button is returned for the caller to
    // connect.
    const auto row = [&](int r, const char* labelName, QLineEdit*& edit, const char* editName,
                         const char* buttonName) {
        QLabel* label = MakeLabel(this, labelName);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        QPushButton* button = MakeButton(this, buttonName);
        grid->addWidget(button, r, 2);
        return button;
    };
    connect(row(0, "lblOutput", output_, "txtOutput", "cmdOutput"), &QPushButton::clicked, this,
            &PlantSetupDialog::ChooseOutputFolder);
    connect(row(1, "lblDecisions", decisions_, "txtDecisions", "cmdDecisions"),
            &QPushButton::clicked, this, &PlantSetupDialog::ChooseDecisions);
    acceptDefaults_ = new QCheckBox(this);
    acceptDefaults_->setObjectName(QStringLiteral("chkAcceptDefaults"));
    strict_ = new QCheckBox(this);
    strict_->setObjectName(QStringLiteral("chkStrict"));

    const DialogButtons buttons = MakeDialogButtons(this, DialogButtons::OkCancel);
    buttons.ok->setObjectName(QStringLiteral("cmdConvert"));
    connect(buttons.ok, &QPushButton::clicked, this, &PlantSetupDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &PlantSetupDialog::reject);

    layout->addWidget(sourcesLabel);
    layout->addWidget(sources_, 1);
    layout->addLayout(sourceButtons);
    layout->addLayout(grid);
    layout->addWidget(acceptDefaults_);
    layout->addWidget(strict_);
    layout->addLayout(buttons.row);
    SetCaptions(buttons);
}

// Pairs each widget with its message number. The texts are gathered first and given their access
// keys in one call, since a key can be kept unique only when the other captions are known.
void PlantSetupDialog::SetCaptions(const DialogButtons& buttons) {
    // Every caption of the dialog with an access key of its own (labels lead to their fields).
    const std::pair<QWidget*, int> items[] = {
        {findChild<QLabel*>(QStringLiteral("lblSources")), pm::SourceFiles},
        {findChild<QPushButton*>(QStringLiteral("cmdAddFiles")), pm::AddFiles},
        {findChild<QPushButton*>(QStringLiteral("cmdAddFolder")), pm::AddFolder},
        {findChild<QPushButton*>(QStringLiteral("cmdRemove")), pm::Remove},
        {findChild<QLabel*>(QStringLiteral("lblOutput")), pm::OutputFolder},
        {findChild<QPushButton*>(QStringLiteral("cmdOutput")), pm::Browse},
        {findChild<QLabel*>(QStringLiteral("lblDecisions")), pm::DecisionsFile},
        {findChild<QPushButton*>(QStringLiteral("cmdDecisions")), pm::ChooseDecisions},
        {acceptDefaults_, pm::AcceptDefaults},
        {strict_, pm::Strict},
        {buttons.ok, pm::Convert},
        {buttons.cancel, MsgCancel}};
    QStringList captions;
    for (const auto& item : items) captions << UiText(item.second);
    captions = WithAccessKeys(captions);
    // Relies on the captions coming back in the order of `items`: captions[0] belongs to
    // lblSources. An entry that is not a QLabel is cast to QAbstractButton unchecked, so a new
    // item must be one or the other.
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const QString& caption = captions[static_cast<int>(i)];
        if (auto* label = qobject_cast<QLabel*>(items[i].first))
            label->setText(caption);
        else
            static_cast<QAbstractButton*>(items[i].first)->setText(caption);
    }
}

// Folders are expanded one level through DnlFilesIn, and one without DNL files gets a warning
// while the remaining paths are still added. A path that is not a folder is taken as it is,
// whatever its extension.
void PlantSetupDialog::AddSources(const QStringList& paths) {
    for (const QString& path : paths) {
        const QStringList files = QFileInfo(path).isDir() ? DnlFilesIn(path) : QStringList{path};
        if (files.isEmpty())
            QMessageBox::warning(this, windowTitle(), UiText(pm::NoDnlFiles, Native(path)));
        for (const QString& file : files) {
            // Absolute native form gives the same file the same text, which the duplicate test
            // depends on. MatchFixedString ignores case, so C:\P\A.dnl is not added again as
            // c:\p\a.DNL.
            const QString shown = Native(QFileInfo(file).absoluteFilePath());
            if (sources_->findItems(shown, Qt::MatchFixedString).isEmpty())
                sources_->addItem(shown);
        }
    }
}

void PlantSetupDialog::SetOutputFolder(const QString& folder) { output_->setText(Native(folder)); }

void PlantSetupDialog::SetDecisionsFile(const QString& file) { decisions_->setText(Native(file)); }

// A cancelled file dialog returns an empty list, for which AddSources does nothing; the other
// choosers test for an empty path so that cancelling keeps the field's text.
void PlantSetupDialog::ChooseFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, UiText(pm::SourceFiles), QString(), QStringLiteral("DNL (*.dnl);;* (*)"));
    AddSources(files);
}

void PlantSetupDialog::ChooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, UiText(pm::ChooseSourceFolder));
    if (!folder.isEmpty()) AddSources({folder});
}

void PlantSetupDialog::ChooseOutputFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, UiText(pm::ChooseOutputFolder), output_->text());
    if (!folder.isEmpty()) SetOutputFolder(folder);
}

void PlantSetupDialog::ChooseDecisions() {
    const QString file = QFileDialog::getOpenFileName(this, UiText(pm::DecisionsFile), QString(),
                                                      QStringLiteral("JSON (*.json);;* (*)"));
    if (!file.isEmpty()) SetDecisionsFile(file);
}

// Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a separate
// list, so the deletions do not disturb the iteration.
void PlantSetupDialog::RemoveSelected() { qDeleteAll(sources_->selectedItems()); }

// Fills in the sources, in list order, the folder and the two options. Decisions, language and
// versions keep their defaults: the caller reads the decisions from DecisionsFile() and adds the
// rest.
PlantRequest PlantSetupDialog::Request() const {
    PlantRequest request;
    for (int i = 0; i < sources_->count(); ++i)
        request.sources.push_back(Utf8(sources_->item(i)->text()));
    request.outputFolder = Utf8(output_->text().trimmed());
    request.acceptDefaults = acceptDefaults_->isChecked();
    request.strict = strict_->isChecked();
    return request;
}

// Blanks around the path are cut, so a field holding only spaces counts as no decisions file.
QString PlantSetupDialog::DecisionsFile() const {
    return QDir::fromNativeSeparators(decisions_->text().trimmed());
}

// Runs for the Convert button in place of the plain QDialog::accept. A failed check warns, puts
// the focus on the field concerned and returns without closing, so that the other entries are
// kept. The decisions file is not checked here.
void PlantSetupDialog::accept() {
    if (sources_->count() == 0) {
        QMessageBox::warning(this, windowTitle(), UiText(pm::NoSources));
        sources_->setFocus();
        return;
    }
    const QString folder = output_->text().trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        QMessageBox::warning(this, windowTitle(), UiText(pm::NoOutputFolder, folder));
        output_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace paramorph

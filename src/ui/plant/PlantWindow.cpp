/*
 * Drives a plant conversion from its own window and shows the results as they arrive. ConvertPlant
 * and ApplyDecisionsFile both end in Start, which keeps the request in last_, empties the model
 * and launches a PlantRun; its signals then come back to Starting, Finished and Done. Later
 * commands rely on last_ matching the rows in model_: the report, another run with new decisions,
 * and OpenDrive, which repeats a drive's conversion in the main window. The table shows filter_
 * over model_, so view rows must be mapped before they index results.
 */
#include "ui/plant/PlantWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/PlantReport.h"
#include "app/Workflow.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/DialogParts.h"
#include "ui/UiText.h"
#include "ui/frmParamorph.h"
#include "ui/plant/PlantSetupDialog.h"
#include "ui/report/ReportCommands.h"

namespace paramorph {

namespace pm = plant_messages;

namespace {

// "Converting |1 of |2: |3".
QString ConvertingText(int index, int count, const QString& source) {
    // The path goes in last, so a "|1" or "|2" inside a file name is not taken for a marker. The
    // index counts from 0: index 2 of 8 reads as 3 of 8.
    return UiText(pm::Converting)
        .replace(QStringLiteral("|1"), QString::number(index + 1))
        .replace(QStringLiteral("|2"), QString::number(count))
        .replace(QStringLiteral("|3"), QDir::toNativeSeparators(source));
}

}  // namespace

// The main window is the parent and so owns this one. BuildLayout must run before Retranslate and
// UpdateState, which use the widgets it creates. Sorting goes by SortRole, so that counts compare
// as numbers and not as text.
PlantWindow::PlantWindow(frmParamorph& main) : QWidget(&main, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("frmPlant"));
    filter_.setSourceModel(&model_);
    filter_.setSortRole(PlantTableModel::SortRole);
    BuildLayout();
    Retranslate();
    UpdateState();
    connect(&main_, &frmParamorph::ViewRefreshed, this, &PlantWindow::Retranslate);
    resize(1100, 600);
}

PlantWindow::~PlantWindow() = default;

// Finds the window by the object name set in the constructor, so each main window gets one plant
// window, created at first use. The new window is not leaked: its parent deletes it.
PlantWindow& PlantWindow::Of(frmParamorph& main) {
    if (auto* existing = main.findChild<PlantWindow*>(QStringLiteral("frmPlant")); existing)
        return *existing;
    return *new PlantWindow(main);
}

void PlantWindow::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* commands = new QHBoxLayout;
    convert_ = MakeButton(this, "cmdConvertPlant");
    decisions_ = MakeButton(this, "cmdApplyDecisions");
    report_ = MakeButton(this, "cmdExportReport");
    open_ = MakeButton(this, "cmdOpenDrive");
    attentionOnly_ = new QCheckBox(this);
    attentionOnly_->setObjectName(QStringLiteral("chkAttentionOnly"));
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(convert_), static_cast<QWidget*>(decisions_),
                       static_cast<QWidget*>(report_), static_cast<QWidget*>(open_)})
        commands->addWidget(w);
    commands->addStretch();
    commands->addWidget(attentionOnly_);
    connect(convert_, &QPushButton::clicked, this, &PlantWindow::ConvertPlant);
    connect(decisions_, &QPushButton::clicked, this, &PlantWindow::ApplyDecisionsFile);
    connect(report_, &QPushButton::clicked, this, [this] {
        // Without an output folder the suggested report path falls back to the current directory.
        const std::string folder =
            last_.outputFolder.empty() ? std::string(".") : last_.outputFolder;
        ExportPlantReport(main_.workflow().Context(), model_.Files(),
                          last_.decisions ? last_.decisions->file : std::string(),
                          AppContext::JoinPath(folder, "plant-report.html"));
        // The save dialog belongs to the main window: the plant window comes back to the front.
        raise();
        activateWindow();
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        // The current index belongs to filter_, and so does the row that OpenDrive expects.
        const QModelIndex current = table_->currentIndex();
        if (!current.isValid())
            QMessageBox::information(this, windowTitle(), UiText(pm::ChooseDrive));
        else
            OpenDrive(current.row());
    });
    connect(attentionOnly_, &QCheckBox::toggled, &filter_, &PlantFilterModel::SetAttentionOnly);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("tblPlant"));
    table_->setModel(&filter_);
    table_->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current column, so this has to follow it.
    // Column -1 makes the proxy model return to its source order.
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the order of the sources until asked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setWordWrap(false);
    // Columns are fitted to the first rows only: fitting 500 drives' rows would hold the window.
    table_->horizontalHeader()->setResizeContentsPrecision(100);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { OpenDrive(index.row()); });

    auto* progressRow = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgPlant"));
    progressText_ = MakeLabel(this, "lblProgress");
    cancel_ = MakeButton(this, "cmdCancelPlant");
    connect(cancel_, &QPushButton::clicked, this, &PlantWindow::Cancel);
    progressRow->addWidget(progressText_, 1);
    progressRow->addWidget(progress_);
    progressRow->addWidget(cancel_);
    summary_ = MakeLabel(this, "lblSummary");

    layout->addLayout(commands);
    layout->addWidget(table_, 1);
    layout->addLayout(progressRow);
    layout->addWidget(summary_);
}

// Also runs whenever the main window reports ViewRefreshed. The captions are handed over together
// so that their access keys can be told apart, and are then used by position: the order of the
// list and of the setText calls must match.
void PlantWindow::Retranslate() {
    setWindowTitle(UiText(pm::WindowTitle));
    const QStringList captions = WithAccessKeys(
        {UiText(pm::MenuConvertPlant), UiText(pm::ApplyDecisions), UiText(pm::ExportReport),
         UiText(pm::OpenDrive), UiText(pm::AttentionOnly), UiText(MsgCancel)});
    convert_->setText(captions[0]);
    decisions_->setText(captions[1]);
    report_->setText(captions[2]);
    open_->setText(captions[3]);
    attentionOnly_->setText(captions[4]);
    cancel_->setText(captions[5]);
    model_.Retranslate();
    if (!Running()) UpdateSummary();
}

// Called after each change of run or rows. A drive can be opened as soon as one row exists, even
// during a run, while a new conversion and the report wait for its end.
void PlantWindow::UpdateState() {
    const bool running = Running();
    const bool hasPlant = !last_.sources.empty();
    convert_->setEnabled(!running);
    decisions_->setEnabled(!running && hasPlant);
    report_->setEnabled(!running && model_.rowCount() > 0);
    open_->setEnabled(model_.rowCount() > 0);
    cancel_->setEnabled(running);
    progress_->setVisible(running);
    cancel_->setVisible(running);
}

void PlantWindow::UpdateSummary() {
    if (model_.rowCount() == 0 && !Running()) {
        summary_->setText(UiText(pm::Ready));
        return;
    }
    // Drives, saved, needing attention, refused or not saved: |1 to |4.
    QString text = UiText(pm::Summary);
    const std::array<std::size_t, 4> counts = PlantSummaryCounts(model_.Files());
    // counts[0] replaces |1 and counts[3] replaces |4.
    for (std::size_t i = 0; i < counts.size(); ++i)
        text.replace(QStringLiteral("|%1").arg(i + 1), QString::number(counts[i]));
    summary_->setText(text);
}

void PlantWindow::ConvertPlant() {
    if (Running()) return;
    show();
    raise();
    PlantSetupDialog setup(last_, this);
    // The same dialog is shown again if the decisions file cannot be read, with everything entered
    // still in place. Cancel leaves the loop, and last_ and the table stay as they were.
    while (setup.exec() == QDialog::Accepted) {
        PlantRequest request = setup.Request();
        if (ReadDecisions(setup.DecisionsFile(), request)) {
            Start(std::move(request));
            return;
        }
    }
}

// An empty path is a valid answer and means no decisions. The old ones are dropped first, so that
// a failed read cannot leave them in the request; the caller must not start a run on false.
bool PlantWindow::ReadDecisions(const QString& file, PlantRequest& request) {
    request.decisions.reset();
    if (file.isEmpty()) return true;
    DecisionsRead read = ReadDecisionsFile(file.toStdString());
    if (!read.list) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(read.error));
        return false;
    }
    request.decisions = std::move(*read.list);
    return true;
}

// Takes over a complete request and returns false if a run is under way. The interface language is
// set here from the main window's text extension, so it also applies to a request copied from
// last_.
bool PlantWindow::Start(PlantRequest request) {
    if (Running()) return false;
    Workflow& workflow = main_.workflow();
    AppContext& context = workflow.Context();
    request.language = LanguagePositionForExtension(context.TextExtension());
    // Copied before the request is moved into the run below.
    last_ = request;
    model_.Clear();
    // Replacing run_ destroys the previous PlantRun, whose destructor waits for its thread. The
    // signals are connected before Start so that the first one is not missed.
    run_ = std::make_unique<PlantRun>(context.registry(), workflow.RegionalSettings(),
                                      workflow.SaveClock(), std::move(request));
    connect(run_.get(), &PlantRun::Starting, this, &PlantWindow::Starting);
    connect(run_.get(), &PlantRun::FileFinished, this, &PlantWindow::Finished);
    connect(run_.get(), &PlantRun::Done, this, &PlantWindow::Done);
    // One step per source: with 8 sources the bar ends at 8, as Finished sets it to the number of
    // rows.
    progress_->setRange(0, static_cast<int>(last_.sources.size()));
    progress_->setValue(0);
    run_->Start();
    UpdateState();
    UpdateSummary();
    show();
    raise();
    return true;
}

// Only asks for the stop: the drive in work is still finished and Running() stays true until then.
// Disabling the button shows that the request was taken.
void PlantWindow::Cancel() {
    if (!Running()) return;
    run_->Cancel();
    cancel_->setEnabled(false);
}

// `index` counts in the run's request, whose sources are the ones copied to last_. An index
// outside them is ignored.
void PlantWindow::Starting(int index) {
    const auto& sources = last_.sources;
    if (index < 0 || static_cast<std::size_t>(index) >= sources.size()) return;
    progressText_->setText(
        ConvertingText(index, static_cast<int>(sources.size()),
                       QString::fromStdString(sources[static_cast<std::size_t>(index)])));
}

void PlantWindow::Finished(const BatchFileResult& file) {
    model_.Add(file);
    // The columns fit the first drive; they fit all of them when the plant is done (fitting
    // them to every row as it comes would cost more with every row).
    if (model_.rowCount() == 1) table_->resizeColumnsToContents();
    progress_->setValue(model_.rowCount());
    UpdateSummary();
    UpdateState();
}

// PlantRun clears its running flag before it emits Done, so UpdateState enables the commands again
// and hides the progress bar. It is reached after a normal end, a stop and a failed start alike.
void PlantWindow::Done(bool stopped, const QStringList& messages) {
    UpdateState();
    UpdateSummary();
    table_->resizeColumnsToContents();
    // Selects the first visible drive if none is current, so that the keyboard works at once; a
    // choice made during the run is kept.
    if (!table_->currentIndex().isValid() && filter_.rowCount() > 0)
        table_->setCurrentIndex(filter_.index(0, 0));
    table_->setFocus();
    if (!messages.isEmpty()) {
        progressText_->setText(UiText(pm::CannotStart, messages.join(QLatin1Char(' '))));
    } else if (stopped) {
        // With 8 sources and a stop after the third drive, |1 becomes 3 and |2 becomes 8.
        progressText_->setText(
            UiText(pm::Stopped)
                .replace(QStringLiteral("|1"), QString::number(model_.rowCount()))
                .replace(QStringLiteral("|2"), QString::number(last_.sources.size())));
    } else {
        progressText_->clear();
    }
    emit ConversionDone(stopped);
}

// `row` is a row of the table as sorted and filtered, and mapToSource finds its result. The drive
// is converted again from its source file, since the batch's own workflow is not available here.
// Returns false for a row that does not exist or a conversion that fails.
bool PlantWindow::OpenDrive(int row) {
    const QModelIndex shown = filter_.index(row, 0);
    if (!shown.isValid()) return false;
    const BatchFileResult& file = model_.File(filter_.mapToSource(shown).row());
    Workflow& workflow = main_.workflow();
    AppContext& context = workflow.Context();
    // The versions the batch converted the drive with, without asking; the window's own
    // choice comes back afterwards.
    const std::string sourceVersion = context.PreferredSourceVersion();
    const std::string targetVersion = context.PreferredTargetVersion();
    // The versions recorded for the drive come first; where one is empty, the one the run was
    // asked for takes its place.
    context.PreferVersions(
        file.drive.sourceVersion.empty() ? last_.sourceVersion : file.drive.sourceVersion,
        file.drive.targetVersion.empty() ? last_.targetVersion : file.drive.targetVersion);
    const bool converted = ConvertAsTheBatch(workflow, file.source);
    // Put back before the result is tested, so that a failed conversion does not leave the drive's
    // versions as the main window's preference.
    context.PreferVersions(sourceVersion, targetVersion);
    if (!converted) return false;
    main_.raise();
    main_.activateWindow();
    return true;
}

// The order matters: decisions need a converted drive, and defaults are accepted last because they
// would otherwise settle values the decisions are meant for. Convert is not tried if the file does
// not open.
bool PlantWindow::ConvertAsTheBatch(Workflow& workflow, const std::string& source) const {
    if (!workflow.OpenFile(source) || !workflow.Convert()) return false;
    if (last_.decisions) ApplyDecisions(workflow, *last_.decisions);
    if (last_.acceptDefaults) workflow.AcceptDefaults();
    return true;
}

// Converts the whole plant again with the newly chosen decisions; sources, folder and options are
// those of the last run. last_ itself is not touched until Start, so cancelling or an unreadable
// file leaves the earlier decisions in force.
void PlantWindow::ApplyDecisionsFile() {
    if (Running() || last_.sources.empty()) return;
    const QString file = QFileDialog::getOpenFileName(this, UiText(pm::DecisionsFile), QString(),
                                                      QStringLiteral("JSON (*.json);;* (*)"));
    if (file.isEmpty()) return;
    PlantRequest request = last_;
    if (ReadDecisions(file, request)) Start(std::move(request));
}

// The plant window is looked up when the command is chosen, not here, so it is not created until
// it is needed. The command holds a reference to `window` and must not be run after it is gone.
void AddPlantCommand(frmParamorph& window) {
    window.AddCommand(window.Menu(MenuItem::mnuFile),
                      {QStringLiteral("mnuConvertPlant"),
                       pm::MenuConvertPlant,
                       {},
                       [&window] { PlantWindow::Of(window).ConvertPlant(); },
                       [] { return true; }},
                      window.Action(MenuItem::mnuLine1));
}

}  // namespace paramorph

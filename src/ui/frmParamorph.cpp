/*
 * Shows the state of a Workflow as a main window and turns menu choices, keys, clicks and dropped
 * files into calls on it. Changes come back through OnWorkflowEvent, which refills the grid models
 * or applies the menu state, then updates the Undo/Redo entries and the title. Model changes only
 * mark a grid as dirty; the next LayoutWindow places everything and has FitColumns measure the
 * marked grids. Moving to another row in either grid traces the parameter into the other one.
 * Grids, menus and status bar must exist before the first ApplyMenuState, and the check mark of
 * mnuKR4ParOnly must be current before LayoutWindow reads it.
 */
#include "ui/frmParamorph.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/AppContext.h"
#include "app/Workflow.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/ColumnFitting.h"
#include "ui/GridTrace.h"
#include "ui/MainMenus.h"
#include "ui/MainStatusBar.h"
#include "ui/Picture.h"
#include "ui/QtTranslations.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/Twips.h"
#include "ui/UiResources.h"
#include "ui/UiText.h"
#include "ui/ValueButtonDelegate.h"
#include "ui/ValueEditors.h"
#include "ui/frmDriveInfo.h"
#include "ui/frmInfo.h"
#include "ui/frmReadMe.h"

namespace paramorph {

namespace {

using M = MenuItem;

// Takes any range of std::string, so containers of different types for the two grids both fit.
// QString::fromStdString reads the bytes as UTF-8.
QStringList Captions(const auto& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

// True when a change of these roles of a grid's cells may change the width they need (no
// roles: any role).
bool ChangesWidths(const QList<int>& roles) {
    // The empty list is tested first because any_of over no elements gives false, while Qt means
    // "everything may have changed" by it. {BackgroundRole} gives false, {BackgroundRole,
    // DisplayRole} gives true.
    return roles.isEmpty() || std::any_of(roles.begin(), roles.end(), [](int role) {
               return role != Qt::BackgroundRole && role != Qt::ForegroundRole &&
                      role != Qt::ToolTipRole;
           });
}

void SetupGrid(QTableView* grid) {
    // Nothing is typed into the cells themselves: in the target grid a double click, Enter or F2
    // opens a value editor instead.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setWordWrap(false);
    // The columns are sized to their content (LayoutWindow); a text that still does not fit
    // ends in "…" and shows whole in its tooltip.
    QFont font = grid->font();
    // Set before the row height is worked out below, which is taken from this same font.
    font.setPointSizeF(8);
    grid->setFont(font);
    grid->setTextElideMode(Qt::ElideRight);
    // Tab leaves the grid for the next one; the arrow keys move between cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setVisible(false);
    // One fixed height for all rows: a font 13 pixels high gives rows of 17. FitColumns reads this
    // size again to find the width of the edit button.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only row heights follow this: QTableView measures a column's width over as many rows as
    // the horizontal header's precision allows (1000 by default, around the top of the view).
    grid->verticalHeader()->setResizeContentsPrecision(-1);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // Stays hidden until ApplyVisibility shows it according to the menu state.
    grid->hide();
}

}  // namespace

// The order matters: BuildGrids creates the models and selection models that are connected here,
// ConnectMenuCommands needs menus_, and ApplyMenuState at the end uses the menus, models, captions
// and picture together.
frmParamorph::frmParamorph(Workflow& workflow, QWidget* parent)
    : QMainWindow(parent), workflow_(workflow), context_(workflow.Context()) {
    InitUiResources();
    setObjectName(QStringLiteral("frmParamorph"));
    setWindowTitle(QStringLiteral("Paramorph"));
    setAcceptDrops(true);
    programFolder_ = QCoreApplication::applicationDirPath();
    AppContext* context = &context_;
    // The lambda holds the context, not the window. The window's address is passed along so that
    // the destructor can release the lookup under the same address.
    SetUiTextLookup([context](int n) { return context->GetText(n); }, this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    picture_ = new Picture(central);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
    BuildGrids();
    menus_ = new MainMenus(*this, context_);
    ConnectMenuCommands();
    status_ = new MainStatusBar(statusBar(), workflow_);
    // Connected only after status_ exists, since both handlers write to the status bar without
    // checking it for null.
    connect(gridKR4_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { TraceFromTarget(); });
    connect(gridKR3_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { TraceFromSource(); });
    resize(1000, 700);
    ApplyMenuState();
}

frmParamorph::~frmParamorph() {
    // The captions of dialogs opened later no longer come from this window's context.
    ReleaseUiTextLookup(this);
}

void frmParamorph::ConnectMenuCommands() {
    struct Command {
        M item;
        void (frmParamorph::*slot)();
    };
    // Ties each menu item to its slot. An item without an entry here gets no handler from this
    // window.
    static constexpr Command kCommands[] = {
        {M::mnuOpen, &frmParamorph::mnuOpen_Click},
        {M::mnuStore, &frmParamorph::mnuStore_Click},
        {M::mnuStoreAt, &frmParamorph::mnuStoreAt_Click},
        {M::mnuTerminate, &frmParamorph::mnuTerminate_Click},
        {M::mnuConvertKR3, &frmParamorph::mnuConvertKR3_Click},
        {M::mnuDefaultKR4, &frmParamorph::mnuDefaultKR4_Click},
        {M::mnuClearKR4S, &frmParamorph::mnuClearKR4S_Click},
        {M::mnuKR4ParOnly, &frmParamorph::mnuKR4ParOnly_Click},
        {M::mnuShowLogFile, &frmParamorph::mnuShowLogFile_Click},
        {M::mnuLanguage, &frmParamorph::mnuLanguage_Click},
        {M::mnuStartTessaro, &frmParamorph::mnuStartTessaro_Click},
        {M::mnuDriveInfo, &frmParamorph::mnuDriveInfo_Click},
        {M::mnuReadMe, &frmParamorph::mnuReadMe_Click},
        {M::mnuVersionInfo, &frmParamorph::mnuVersionInfo_Click},
    };
    for (const Command& command : kCommands) {
        // A shortcut reaches an item also while its menu is disabled: only what the menu
        // offers runs.
        connect(Action(command.item), &QAction::triggered, this, [this, command] {
            if (workflow_.Menu().Usable(command.item)) (this->*command.slot)();
        });
    }
    // Undo and Redo are reached through accessors of their own, not through a MenuItem, so they
    // are connected outside the table. The workflow's events bring the result back to the grids.
    connect(UndoAction(), &QAction::triggered, this, [this] { workflow_.Undo(); });
    connect(RedoAction(), &QAction::triggered, this, [this] { workflow_.Redo(); });
}

// Qt puts its modified marker where the title holds [*], so the title with the placeholder is set
// before the modified state. A document "a.par" with unsaved changes shows, where the platform
// marks with an asterisk, as "a.par* — " and the caption.
void frmParamorph::UpdateTitle() {
    const QString caption = QString::fromStdString(workflow_.Menu().windowCaption);
    const QString name = QString::fromStdString(workflow_.DocumentName());
    // The file name and Qt's modified marker before the program's caption.
    setWindowTitle(name.isEmpty() ? caption : name + QStringLiteral("[*] \u2014 ") + caption);
    setWindowModified(workflow_.HasUnsavedChanges());
}

// Each model is set before anything is connected to the grid's selection model, because
// QTableView::setModel installs a new selection model and connections to the former one would stay
// silent.
void frmParamorph::BuildGrids() {
    QWidget* central = centralWidget();
    captionKR3_ = new QLabel(central);
    captionKR3_->setObjectName(QStringLiteral("lblTDBGridKR3Caption"));
    captionKR4_ = new QLabel(central);
    captionKR4_->setObjectName(QStringLiteral("lblTDBGridKR4Caption"));
    for (QLabel* caption : {captionKR3_, captionKR4_}) {
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::StyledPanel);
        caption->setAutoFillBackground(true);
        caption->hide();
    }

    gridKR3_ = new QTableView(central);
    gridKR3_->setObjectName(QStringLiteral("TDBGridKR3"));
    sourceModel_ = new SourceGridModel(this);
    gridKR3_->setModel(sourceModel_);
    SetupGrid(gridKR3_);

    gridKR4_ = new QTableView(central);
    gridKR4_->setObjectName(QStringLiteral("TDBGridKR4"));
    targetModel_ = new TargetGridModel(this);
    gridKR4_->setModel(targetModel_);
    SetupGrid(gridKR4_);
    auto* delegate = new ValueButtonDelegate(gridKR4_, targetModel_);
    gridKR4_->setItemDelegate(delegate);
    // The argument of the signal is dropped, because the handler works on the current row of the
    // grid.
    connect(delegate, &ValueButtonDelegate::buttonClicked, this,
            [this](int) { TDBGridKR4_ButtonClick(); });
    connect(gridKR4_, &QTableView::clicked, this, &frmParamorph::TDBGridKR4_Click);
    connect(gridKR4_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == TargetGridModel::ColumnValue) TDBGridKR4_ButtonClick();
    });
    // The edit button follows the current row.
    connect(gridKR4_->selectionModel(), &QItemSelectionModel::currentRowChanged,
            gridKR4_->viewport(), qOverload<>(&QWidget::update));
    // The filter sits on the grids, which receive the key presses, so eventFilter sees a key
    // before the view moves the cursor or starts its keyboard search.
    gridKR4_->installEventFilter(this);
    gridKR3_->installEventFilter(this);
    // Tab goes from the source grid to the target grid and on out of it.
    setTabOrder(gridKR3_, gridKR4_);
    // New rows or texts may need wider columns; a new colour (the trace) does not.
    const std::pair<QAbstractItemModel*, QTableView*> grids[] = {{sourceModel_, gridKR3_},
                                                                 {targetModel_, gridKR4_}};
    for (const auto& [model, grid] : grids) {
        // The grid pointer is copied into the lambda: the loop variable refers to a local array
        // that is gone by the time the signals arrive.
        auto changed = [this, grid = grid] { ColumnsChanged(grid); };
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [changed](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    if (ChangesWidths(roles)) changed();
                });
    }
}

// Gathers many model signals into one layout. The flag stops further timers for the same grid
// until FitColumns clears it. Both flags start as true, so nothing is scheduled before the first
// LayoutWindow, which measures both grids anyway.
void frmParamorph::ColumnsChanged(QTableView* grid) {
    bool& dirty = grid == gridKR3_ ? dirtyKR3_ : dirtyKR4_;
    if (dirty) return;
    dirty = true;
    // Runs once control is back in the event loop. If both grids changed, two timers are waiting:
    // the first lays out and clears both flags, the second finds nothing to do. The same holds
    // when a resize came in between. With the window as context object, the timer cannot fire
    // after its destruction.
    QTimer::singleShot(0, this, [this] {
        if (dirtyKR3_ || dirtyKR4_) LayoutWindow();
    });
}

bool frmParamorph::Initialise() {
    const double dpi = LogicalDpi(this);
    // The picture is placed by hand because the first LayoutWindow comes only after the workflow's
    // initialisation. At 96 dpi one pixel is 15 twips, so 500 twips are about 33 pixels.
    picture_->move(TwipsToPixels(500, dpi), TwipsToPixels(250, dpi));
    picture_->show();
    if (!workflow_.Initialise()) return false;
    // The menu state goes first, since LayoutWindow reads a check mark from the menu.
    ApplyMenuState();
    ApplyVisibility();
    LayoutWindow();
    return true;
}

void frmParamorph::OnWorkflowEvent(WorkflowEvent event) {
    switch (event) {
        case WorkflowEvent::MenuChanged:
            ApplyMenuState();
            break;
        // No layout is asked for here: the signals of the refilled model mark the columns as
        // dirty. filledGrid_ is read by FocusFilledGrid when the running command returns.
        case WorkflowEvent::SourceGridFilled:
            sourceModel_->Fill(workflow_.ColKR3());
            filledGrid_ = gridKR3_;
            break;
        case WorkflowEvent::TargetGridFilled:
            FillTargetGrid();
            filledGrid_ = gridKR4_;
            // Comes after FillTargetGrid, whose trace writes a message of its own; the status bar
            // starts empty after a fill.
            status_->ShowMessage(QString());
            status_->Update();
            break;
        case WorkflowEvent::TargetGridCleared:
            targetModel_->Clear();
            targetModel_->SetTargetEditing(false);
            // The marks in the source grid point to target rows that are gone now.
            sourceModel_->SetTrace({});
            status_->ShowMessage(QString());
            status_->Update();
            emit ViewRefreshed();
            break;
        case WorkflowEvent::LayoutChanged:
            ApplyVisibility();
            LayoutWindow();
            break;
    }
    // Done after every event, whichever case ran, because each of them may go with a change of the
    // history, the file name or the unsaved state.
    menus_->ShowHistory(workflow_.History(), workflow_.Menu()[M::mnuDefaultKR4].caption);
    UpdateTitle();
}

void frmParamorph::FillTargetGrid() {
    // Read before Fill, because a model reset drops the current index.
    const int remembered = gridKR4_->currentIndex().row();
    targetModel_->Fill(workflow_.ColKR4());
    targetModel_->SetTargetEditing(workflow_.Menu().targetEditing);
    const int rows = targetModel_->rowCount();
    if (rows > 0) {
        // The row is kept by its number: 12 stays 12 among 40 rows, but becomes 0 when only 10 are
        // left. Without a former current row (-1) the first row is taken.
        const int row = remembered >= 0 && remembered < rows ? remembered : 0;
        gridKR4_->setCurrentIndex(targetModel_->index(row, 0));
    }
    gridKR4_->scrollTo(targetModel_->index(qMax(0, gridKR4_->currentIndex().row()), 0));
    // Called directly as well, because an empty grid sends no change of the current row and the
    // old trace marks still have to go.
    TraceFromTarget();
    emit ViewRefreshed();
}

// Pushes every text and state of the menu state into the widgets, whatever changed, so a change of
// language takes the same path as a change of state. New column captions can mark the columns for
// measuring.
void frmParamorph::ApplyMenuState() {
    const MenuState& menu = workflow_.Menu();
    // Qt's own texts follow the interface language.
    InstallQtTranslations(context_.UiLanguageId());
    menus_->Apply(menu);
    UpdateTitle();
    menus_->ShowHistory(workflow_.History(), menu[M::mnuDefaultKR4].caption);
    captionKR3_->setText(QString::fromStdString(menu.sourceGridCaption));
    captionKR4_->setText(QString::fromStdString(menu.targetGridCaption));
    sourceModel_->SetCaptions(Captions(menu.sourceColumnCaptions));
    targetModel_->SetCaptions(Captions(menu.targetColumnCaptions));
    picture_->SetCopyright(QString::fromStdString(menu.startPictureText));
    targetModel_->SetTargetEditing(menu.targetEditing);
    if (status_) status_->Update();
    emit ViewRefreshed();
}

// --- what the feature rooms build on ---------------------------------------------------------

void frmParamorph::SetAttentionOnly(bool on) {
    if (targetModel_->AttentionOnly() == on) return;
    // The record is remembered, not its row number, because filtering moves rows: row 12 of the
    // full grid may be row 3 of the filtered one.
    const CParameterKR4* current = targetModel_->Record(gridKR4_->currentIndex().row());
    targetModel_->SetAttentionOnly(on);
    // The selected row stays selected (unfolded when it is an element) where it is shown.
    const int row = targetModel_->Reveal(current);
    // A negative row means that the record is not among the rows shown; the first row is selected
    // then, if there is one.
    if (row >= 0) {
        SelectTargetRow(row);
    } else if (targetModel_->rowCount() > 0) {
        SelectTargetRow(0);
    }
    // Sent last, so receivers find the new rows and the new selection in place. Nothing is sent
    // when the state was already the wanted one.
    emit AttentionOnlyChanged(on);
}

bool frmParamorph::AttentionOnly() const { return targetModel_->AttentionOnly(); }

void frmParamorph::SelectTargetRow(int row) {
    // The value column is chosen so that Enter opens the editor next; on the fold sign it would
    // fold a head row. A row outside the grid gives an invalid index and leaves the selection
    // alone.
    const QModelIndex index = targetModel_->index(row, TargetGridModel::ColumnValue);
    if (!index.isValid()) return;
    gridKR4_->setCurrentIndex(index);
    gridKR4_->scrollTo(index);
}

// Only shows and hides; callers follow it with LayoutWindow to place what is visible.
void frmParamorph::ApplyVisibility() {
    const MenuState& menu = workflow_.Menu();
    picture_->setVisible(menu.startPictureVisible);
    gridKR3_->setVisible(menu.sourceGridVisible);
    captionKR3_->setVisible(menu.sourceGridVisible);
    gridKR4_->setVisible(menu.targetGridVisible);
    captionKR4_->setVisible(menu.targetGridVisible);
}

void frmParamorph::LayoutWindow() {
    const double dpi = LogicalDpi(this);
    const QSize outer = frameGeometry().size();
    // The status bar takes the bottom strip of the window.
    const int statusHeight = statusBar()->isVisible() ? statusBar()->sizeHint().height() : 0;
    // The layout is computed in twips from the outer window size, frame included, with the
    // previous layout as input. At 96 dpi a window of 1000 by 700 pixels with a status bar of 22
    // gives 15000 by 10170 twips.
    layout_ = ComputeMainLayout(layout_, PixelsToTwips(outer.width(), dpi),
                                PixelsToTwips(outer.height() - statusHeight, dpi),
                                Action(M::mnuKR4ParOnly)->isChecked());
    auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };

    const TwipsRect& picture = layout_.picture;
    picture_->setGeometry(px(picture.left), px(picture.top), px(picture.width), px(picture.height));

    // The grid's caption takes the top strip of the grid's rectangle, like a grid title.
    const int captionHeight = captionKR3_->fontMetrics().height() + 6;
    // With a caption of 20 pixels a rectangle 300 high leaves 280 for the grid. A rectangle lower
    // than the caption gives the grid height 0 instead of a negative one.
    auto place = [&](QLabel* caption, QTableView* grid, const TwipsRect& rect) {
        const QRect area(px(rect.left), px(rect.top), px(rect.width), px(rect.height));
        caption->setGeometry(area.left(), area.top(), area.width(), captionHeight);
        grid->setGeometry(area.left(), area.top() + captionHeight, area.width(),
                          qMax(0, area.height() - captionHeight));
    };
    place(captionKR3_, gridKR3_, layout_.sourceGrid);
    place(captionKR4_, gridKR4_, layout_.targetGrid);
    // Must come last: the fitting uses the column widths in layout_ and the grid widths that were
    // just set.
    FitColumns();
}

void frmParamorph::FitColumns() {
    // Only a grid whose rows or texts changed is measured again: measuring goes over every row.
    const bool remeasureKR3 = std::exchange(dirtyKR3_, false);
    // exchange reads and clears the flag in one step, so a later model change can schedule a new
    // layout.
    const bool remeasureKR4 = std::exchange(dirtyKR4_, false);
    // Kept in a member, so that a plain resize uses the width found at the last measuring.
    if (remeasureKR4) valueWidth_ = WidestValue(gridKR4_, *targetModel_);
    const double dpi = LogicalDpi(this);
    auto designed = [dpi](const auto& twips) {
        std::vector<int> pixels;
        for (const int width : twips) pixels.push_back(TwipsToPixels(width, dpi));
        return pixels;
    };
    // Source grid: number, value, unit, name. Target grid: number, index, fold sign, value,
    // unit, default, name, index text. The last column's designed width is its minimum.
    std::array<int, SourceGridModel::ColumnCount> source{};
    // The layout's widths fill the array from the left. They must not be more than the model has
    // columns, or the copy would run past the end of the array.
    std::copy(layout_.sourceColumns.begin(), layout_.sourceColumns.end(), source.begin());
    // In twips like the copied widths: 181 pixels at 96 dpi. It is written after the copy so that
    // it holds in any case.
    source[SourceGridModel::ColumnCount - 1] = 2715;
    std::array<int, TargetGridModel::ColumnCount> target{};
    std::copy(layout_.targetColumns.begin(), layout_.targetColumns.end(), target.begin());
    target[TargetGridModel::ColumnCount - 1] = 2800;
    // Asks the delegate for its button in a sample cell of the real row height. The width is added
    // to that of the widest value, so that text and button fit side by side: 60 and 17 pixels give
    // 77.
    const int button = ValueButtonDelegate::ButtonRect(
                           QRect(0, 0, 100, gridKR4_->verticalHeader()->defaultSectionSize()))
                           .width();
    // The source grid has no edit button: -1 and the zeros stand where the target grid gives its
    // value column and widths.
    FitGridColumns(gridKR3_, {designed(source), {SourceGridModel::ColumnCount - 1}, -1, 0, 0},
                   contentsKR3_, remeasureKR3);
    FitGridColumns(gridKR4_,
                   {designed(target),
                    {TargetGridModel::ColumnName, TargetGridModel::ColumnIndexText},
                    TargetGridModel::ColumnValue,
                    valueWidth_ + button,
                    button},
                   contentsKR4_, remeasureKR4);
}

void frmParamorph::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Cheap enough for every step of dragging the frame, because the rows are measured again only
    // while a dirty flag is set.
    LayoutWindow();
}

void frmParamorph::closeEvent(QCloseEvent* event) {
    if (!workflow_.ConfirmDiscardChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- menu commands ----------------------------------------------------------------------

void frmParamorph::FocusFilledGrid(const std::function<void()>& command) {
    // Cleared first, so that a fill from before this command does not count. OnWorkflowEvent sets
    // it while the command runs, which works because the command has finished when it returns. If
    // a command fills both grids, the later one gets the focus; a command that fills none leaves
    // it null.
    filledGrid_ = nullptr;
    command();
    // The work goes on in the grid the command filled: the source grid after Open, the target
    // grid after Convert and Accept defaults. Otherwise the focus stays where it was.
    if (filledGrid_ != nullptr && filledGrid_->isVisible())
        filledGrid_->setFocus(Qt::OtherFocusReason);
    filledGrid_ = nullptr;
}

void frmParamorph::mnuOpen_Click() {
    FocusFilledGrid([this] { workflow_.Open(); });
}

void frmParamorph::OpenSourceFile(const QString& path) {
    // Asked here too, because a dropped file or a path from the command line does not pass through
    // the menu action and its check.
    if (!workflow_.Menu().Usable(M::mnuOpen)) return;
    // The path may be captured by reference, since the command runs before FocusFilledGrid
    // returns.
    FocusFilledGrid([this, &path] { workflow_.OpenFile(path.toStdString()); });
}

void frmParamorph::mnuStore_Click() {
    // The notice appears only when Save reports success.
    if (workflow_.Save()) status_->ShowSaved();
}

void frmParamorph::mnuStoreAt_Click() {
    if (workflow_.SaveAs()) status_->ShowSaved();
}
// Goes through closeEvent, so Exit asks about unsaved changes just as the close box does.
void frmParamorph::mnuTerminate_Click() { close(); }
void frmParamorph::mnuConvertKR3_Click() {
    FocusFilledGrid([this] { workflow_.Convert(); });
}
void frmParamorph::mnuDefaultKR4_Click() {
    FocusFilledGrid([this] { workflow_.AcceptDefaults(); });
}
void frmParamorph::mnuClearKR4S_Click() { workflow_.DeleteTargetParameters(); }

void frmParamorph::mnuKR4ParOnly_Click() {
    workflow_.ToggleKR4ParOnly();
    // The check mark decides the layout; make sure it is current even without a notice.
    ApplyMenuState();
    ApplyVisibility();
    LayoutWindow();
}

void frmParamorph::mnuShowLogFile_Click() { workflow_.ShowLogFile(); }
void frmParamorph::mnuStartTessaro_Click() { workflow_.StartTessaro(); }

void frmParamorph::mnuLanguage_Click() { workflow_.Language(); }

void frmParamorph::mnuDriveInfo_Click() {
    // The two calls of SourceHeader must give iterators into the same storage, as they form one
    // range.
    const std::vector<std::string> header(context_.SourceHeader().begin(),
                                          context_.SourceHeader().end());
    frmDriveInfo dialog(header, this);
    dialog.exec();
}

void frmParamorph::mnuReadMe_Click() {
    frmReadMe dialog(programFolder_, QString::fromStdString(context_.TextExtension()), this);
    dialog.exec();
}

void frmParamorph::mnuVersionInfo_Click() {
    frmInfo dialog(this);
    dialog.exec();
}

// --- target grid ------------------------------------------------------------------------

void frmParamorph::TDBGridKR4_ButtonClick() {
    if (!targetModel_->TargetEditing()) return;
    // The current row decides, whether a button, a double click or a key led here. Without a
    // current row there is no record and nothing opens.
    const CParameterKR4* shown = targetModel_->Record(gridKR4_->currentIndex().row());
    if (!shown) return;
    // The editor works on a copy; every value it hands back goes to the document as one
    // step of the history (PutValueToKR4x).
    CParameterKR4 copy = *shown;
    // The window is passed as the ValueReceiver whose PutValueToKR4x takes the values. The copy
    // lives in this call, so the editor must be done with it when OpenValueEditor returns.
    OpenValueEditor(this, *this, copy, workflow_, context_);
}

void frmParamorph::TDBGridKR4_Click(const QModelIndex& index) {
    if (!index.isValid() || index.column() != TargetGridModel::ColumnFoldSign) return;
    FoldRow(index.row(), std::nullopt);
}

bool frmParamorph::FoldRow(int row, std::optional<bool> unfold) {
    if (!targetModel_->IsHeadRow(row)) return false;
    const CParameterKR4* head = targetModel_->Record(row);
    // The model can only toggle, so a wanted state is compared with the present one first.
    // Unfolding an unfolded row returns false, and TargetGridKey then lets the Right key move on.
    if (unfold && head->isExpanded() == *unfold) return false;  // already so
    const int remembered = gridKR4_->currentIndex().row();
    const int column = qMax(0, gridKR4_->currentIndex().column());
    targetModel_->ToggleIndexRows(row, std::to_string(head->number()));
    // The current cell is put back by position: row 12 of 20 is restored if 15 rows remain, but
    // not if folding leaves 10.
    if (remembered >= 0 && remembered < targetModel_->rowCount())
        gridKR4_->setCurrentIndex(targetModel_->index(remembered, column));
    return true;
}

// objPar is the editor's copy and not the record in the set, so the change travels by key and
// captured value state. The record is then looked up again by that key to find the row to repaint.
void frmParamorph::PutValueToKR4x(CParameterKR4& objPar) {
    workflow_.ChangeTargetValue(objPar.key(), objPar.CaptureValueState());
    const CParameterKR4* record =
        workflow_.ColKR4() ? workflow_.ColKR4()->Find(objPar.key()) : nullptr;
    int row = gridKR4_->currentIndex().row();
    // Usually the current row still shows the record; only otherwise is the grid searched for it.
    if (targetModel_->Record(row) != record) row = targetModel_->RowOf(record);
    targetModel_->RefreshRow(row);
    status_->ShowMessage(QString());
    status_->Update();
    // A new value can change which rows have problems, so this follows the change and comes before
    // ViewRefreshed.
    targetModel_->UpdateProblems();
    emit ViewRefreshed();
}

bool frmParamorph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == gridKR4_ || watched == gridKR3_)) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // True ends the handling of the key here; false lets it go on to the grid.
        if (watched == gridKR4_ && TargetGridKey(key)) return true;
        // Space would jump to a row beginning with a blank.
        if (key == Qt::Key_Space) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmParamorph::TargetGridKey(int key) {
    const QModelIndex current = gridKR4_->currentIndex();
    const int row = current.row();
    const bool onFoldSign = current.column() == TargetGridModel::ColumnFoldSign;
    const bool headRow = targetModel_->IsHeadRow(row);
    switch (key) {
        // On a head row the key is used up even when the row is already unfolded, so it does not
        // start the view's search for typed text. On other rows it passes to the grid. Minus works
        // the same way.
        case Qt::Key_Plus:
            if (headRow) FoldRow(row, true);
            return headRow;
        case Qt::Key_Minus:
            if (headRow) FoldRow(row, false);
            return headRow;
        case Qt::Key_Space:
            if (headRow) FoldRow(row, std::nullopt);
            return true;
        // On a fold sign Right unfolds and Left folds; elsewhere they move between cells.
        case Qt::Key_Right:
            // FoldRow's result decides who gets the key: the first Right on a folded row unfolds
            // it, the second finds nothing to change, returns false and moves to the next cell.
            return onFoldSign && headRow && FoldRow(row, true);
        case Qt::Key_Left:
            return onFoldSign && headRow && FoldRow(row, false);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (onFoldSign && headRow) {
                FoldRow(row, std::nullopt);
                return true;
            }
            TDBGridKR4_ButtonClick();
            return true;
        case Qt::Key_F2:
            TDBGridKR4_ButtonClick();
            return true;
        default:
            return false;
    }
}

// --- a source file dropped on the window ------------------------------------------------

QString frmParamorph::DroppedSourceFile(const QDropEvent* event) {
    // An empty string stands for "not usable". Just one URL is taken, and it must name an existing
    // local file: two files, a web link or a folder give the empty string.
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

void frmParamorph::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop, so the pointer shows at once whether the file
    // can be opened.
    if (workflow_.Menu().Usable(M::mnuOpen) && !DroppedSourceFile(event).isEmpty())
        event->acceptProposedAction();
}

void frmParamorph::dropEvent(QDropEvent* event) {
    // The file is looked at again, since it may have vanished since the drag entered;
    // OpenSourceFile checks again whether Open is available.
    const QString path = DroppedSourceFile(event);
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenSourceFile(path);
}

// --- trace ----------------------------------------------------------------------------------

void frmParamorph::TraceFromTarget() {
    const CParameterKR4* record = targetModel_->Record(gridKR4_->currentIndex().row());
    // With no current record both grids lose their marks, while the message in the status bar
    // stays.
    if (!record) {
        sourceModel_->SetTrace({});
        targetModel_->SetTrace({});
        return;
    }
    // TraceTarget gets both models to mark the rows that belong together and returns the text for
    // the status bar; the lambda gives it texts by number in the current language.
    status_->ShowMessage(TraceTarget(*record, *sourceModel_, *targetModel_,
                                     [this](int n) { return context_.GetText(n); }));
}

void frmParamorph::TraceFromSource() {
    const CParameterKR3* source = sourceModel_->Record(gridKR3_->currentIndex().row());
    // Unlike TraceFromTarget, this leaves the present marks and message alone when there is no
    // current row.
    if (!source) return;
    // A target set that is not on display is passed as null, so the trace does not refer to rows
    // the user cannot see.
    const ColKR4Set* shown = workflow_.TargetShown() ? workflow_.ColKR4() : nullptr;
    status_->ShowMessage(TraceSource(*source, shown, *sourceModel_, *targetModel_));
}

}  // namespace paramorph

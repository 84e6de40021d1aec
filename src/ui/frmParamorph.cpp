#include "ui/frmParamorph.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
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
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Review.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/ValueFormat.h"
#include "ui/AccessKeys.h"
#include "ui/ElidedLabel.h"
#include "ui/LegendDialog.h"
#include "ui/Picture.h"
#include "ui/QtTranslations.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/Twips.h"
#include "ui/UiResources.h"
#include "ui/UiText.h"
#include "ui/ValueButtonDelegate.h"
#include "ui/frmCompare.h"
#include "ui/frmDriveInfo.h"
#include "ui/frmInfo.h"
#include "ui/frmInputValue.h"
#include "ui/frmReadMe.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"
#include "ui/review/NotCarriedOverDialog.h"
#include "ui/review/PreSaveCheck.h"

namespace paramorph {

namespace {

using M = MenuItem;

// A message text as a caption: an "&" in it is shown, not taken as an access key.
QString Caption(const std::string& text) {
    QString caption = QString::fromStdString(text);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

QStringList Captions(const auto& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

void SetupGrid(QTableView* grid) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setWordWrap(false);
    // The columns are sized to their content (LayoutWindow); a text that still does not fit
    // ends in "…" and shows whole in its tooltip.
    QFont font = grid->font();
    font.setPointSizeF(8);
    grid->setFont(font);
    grid->setTextElideMode(Qt::ElideRight);
    // Tab leaves the grid for the next one; the arrow keys move between cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column widths are measured over all rows, not only the first thousand.
    grid->verticalHeader()->setResizeContentsPrecision(-1);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->hide();
}

}  // namespace

frmParamorph::frmParamorph(Workflow& workflow, QWidget* parent)
    : QMainWindow(parent), workflow_(workflow), context_(workflow.Context()) {
    InitUiResources();
    setObjectName(QStringLiteral("frmParamorph"));
    setWindowTitle(QStringLiteral("Paramorph"));
    setAcceptDrops(true);
    programFolder_ = QCoreApplication::applicationDirPath();
    AppContext* context = &context_;
    SetUiTextLookup([context](int n) { return context->GetText(n); }, this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    picture_ = new Picture(central);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
    BuildGrids();
    BuildMenus();
    BuildEditMenu();
    BuildReviewMenus();
    workflow_.SetSaveCheck([this] { return CheckBeforeSave(); });
    AddCompareCommand(*this);
    // Items whose captions change when a menu opens keep keys of their own.
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu())
            connect(menu, &QMenu::aboutToShow, this, [menu] { AssignAccessKeys(menu->actions()); });
    }
    BuildStatusBar();
    resize(1000, 700);
    ApplyMenuState();
}

frmParamorph::~frmParamorph() {
    // The captions of dialogs opened later no longer come from this window's context.
    ReleaseUiTextLookup(this);
    workflow_.SetSaveCheck(nullptr);
}

void frmParamorph::BuildMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuItemInfo& info : MenuItems()) {
        const auto slot = static_cast<std::size_t>(info.item);
        const QString name =
            QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size()));
        if (!info.parent) {
            QMenu* menu = bar->addMenu(name);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus_[slot] = menu;
            actions_[slot] = menu->menuAction();
            continue;
        }
        QMenu* menu = menus_[static_cast<std::size_t>(*info.parent)];
        QAction* action = info.separator ? menu->addSeparator() : menu->addAction(name);
        action->setObjectName(name);
        actions_[slot] = action;
    }

    struct Command {
        M item;
        void (frmParamorph::*slot)();
    };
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

    Action(M::mnuKR4ParOnly)->setCheckable(true);
    // The platform's keys where it has them, the common ones otherwise.
    auto keys = [](QKeySequence::StandardKey key, const char* fallback) {
        QList<QKeySequence> sequences = QKeySequence::keyBindings(key);
        if (sequences.isEmpty()) sequences << QKeySequence(QString::fromLatin1(fallback));
        return sequences;
    };
    Action(M::mnuOpen)->setShortcuts(keys(QKeySequence::Open, "Ctrl+O"));
    Action(M::mnuStore)->setShortcuts(keys(QKeySequence::Save, "Ctrl+S"));
    Action(M::mnuStoreAt)->setShortcuts(keys(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    Action(M::mnuTerminate)->setShortcuts(keys(QKeySequence::Quit, "Ctrl+Q"));
    Action(M::mnuConvertKR3)->setShortcut(QKeySequence(Qt::Key_F5));
    Action(M::mnuDefaultKR4)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Action(M::mnuShowLogFile)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Action(M::mnuReadMe)->setShortcuts(keys(QKeySequence::HelpContents, "F1"));
    // The shortcuts work while the window has the focus, also when no menu is open.
    for (M item : {M::mnuOpen, M::mnuStore, M::mnuStoreAt, M::mnuTerminate, M::mnuConvertKR3,
                   M::mnuDefaultKR4, M::mnuShowLogFile, M::mnuReadMe}) {
        Action(item)->setShortcutContext(Qt::WindowShortcut);
        addAction(Action(item));
    }
}

void frmParamorph::BuildEditMenu() {
    mnuEdit_ = new QMenu(QStringLiteral("mnuEdit"), this);
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit_->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    menuBar()->insertMenu(Action(M::mnuConvert), mnuEdit_);
    actUndo_ = mnuEdit_->addAction(QStringLiteral("mnuUndo"));
    actUndo_->setObjectName(QStringLiteral("mnuUndo"));
    actRedo_ = mnuEdit_->addAction(QStringLiteral("mnuRedo"));
    actRedo_->setObjectName(QStringLiteral("mnuRedo"));
    auto keys = [](QKeySequence::StandardKey key, const char* fallback) {
        QList<QKeySequence> sequences = QKeySequence::keyBindings(key);
        if (sequences.isEmpty()) sequences << QKeySequence(QString::fromLatin1(fallback));
        return sequences;
    };
    actUndo_->setShortcuts(keys(QKeySequence::Undo, "Ctrl+Z"));
    actRedo_->setShortcuts(keys(QKeySequence::Redo, "Ctrl+Y"));
    for (QAction* action : {actUndo_, actRedo_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actUndo_, &QAction::triggered, this, [this] { workflow_.Undo(); });
    connect(actRedo_, &QAction::triggered, this, [this] { workflow_.Redo(); });
    UpdateUndoActions();
}

void frmParamorph::UpdateUndoActions() {
    if (!actUndo_) return;
    auto describe = [this](const EditHistory::Step* step) {
        return Caption(step->description.empty() ? workflow_.Menu()[M::mnuDefaultKR4].caption
                                                 : step->description);
    };
    const EditHistory& history = workflow_.History();
    const EditHistory::Step* undo = history.NextUndo();
    const EditHistory::Step* redo = history.NextRedo();
    actUndo_->setEnabled(undo != nullptr);
    actRedo_->setEnabled(redo != nullptr);
    actUndo_->setText(undo ? UiText(MsgUndo) + QLatin1Char(' ') + describe(undo) : UiText(MsgUndo));
    actRedo_->setText(redo ? UiText(MsgRedo) + QLatin1Char(' ') + describe(redo) : UiText(MsgRedo));
    AssignAccessKeys(mnuEdit_->actions());
}

void frmParamorph::UpdateTitle() {
    const QString caption = QString::fromStdString(workflow_.Menu().windowCaption);
    const QString name = QString::fromStdString(workflow_.DocumentName());
    // The file name and Qt's modified marker before the program's caption.
    setWindowTitle(name.isEmpty() ? caption : name + QStringLiteral("[*] \u2014 ") + caption);
    setWindowModified(workflow_.HasUnsavedChanges());
}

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
    connect(delegate, &ValueButtonDelegate::buttonClicked, this,
            [this](int) { TDBGridKR4_ButtonClick(); });
    connect(gridKR4_, &QTableView::clicked, this, &frmParamorph::TDBGridKR4_Click);
    connect(gridKR4_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == TargetGridModel::ColumnValue) TDBGridKR4_ButtonClick();
    });
    // The edit button follows the current row.
    connect(gridKR4_->selectionModel(), &QItemSelectionModel::currentRowChanged,
            gridKR4_->viewport(), qOverload<>(&QWidget::update));
    gridKR4_->installEventFilter(this);
    gridKR3_->installEventFilter(this);
    // Tab goes from the source grid to the target grid and on out of it.
    setTabOrder(gridKR3_, gridKR4_);
    // New rows or texts may need wider columns.
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(sourceModel_),
                                      static_cast<QAbstractItemModel*>(targetModel_)}) {
        connect(model, &QAbstractItemModel::modelReset, this, &frmParamorph::ColumnsChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &frmParamorph::ColumnsChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &frmParamorph::ColumnsChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &frmParamorph::ColumnsChanged);
    }
}

void frmParamorph::ColumnsChanged() {
    if (columnsDirty_) return;
    columnsDirty_ = true;
    QTimer::singleShot(0, this, [this] {
        if (columnsDirty_) LayoutWindow();
    });
}

bool frmParamorph::Initialise() {
    const double dpi = LogicalDpi(this);
    picture_->move(TwipsToPixels(500, dpi), TwipsToPixels(250, dpi));
    picture_->show();
    if (!workflow_.Initialise()) return false;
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
        case WorkflowEvent::SourceGridFilled:
            sourceModel_->Fill(workflow_.ColKR3());
            filledGrid_ = gridKR3_;
            break;
        case WorkflowEvent::TargetGridFilled:
            FillTargetGrid();
            filledGrid_ = gridKR4_;
            ShowStatusMessage(QString());
            UpdateStatusBar();
            break;
        case WorkflowEvent::TargetGridCleared:
            targetModel_->Clear();
            targetModel_->SetTargetEditing(false);
            sourceModel_->SetTrace({});
            UpdateProblemCount();
            ShowStatusMessage(QString());
            UpdateStatusBar();
            break;
        case WorkflowEvent::LayoutChanged:
            ApplyVisibility();
            LayoutWindow();
            break;
    }
    UpdateUndoActions();
    UpdateTitle();
}

void frmParamorph::FillTargetGrid() {
    const int remembered = gridKR4_->currentIndex().row();
    targetModel_->Fill(workflow_.ColKR4());
    targetModel_->SetTargetEditing(workflow_.Menu().targetEditing);
    const int rows = targetModel_->rowCount();
    if (rows > 0) {
        const int row = remembered >= 0 && remembered < rows ? remembered : 0;
        gridKR4_->setCurrentIndex(targetModel_->index(row, 0));
    }
    gridKR4_->scrollTo(targetModel_->index(qMax(0, gridKR4_->currentIndex().row()), 0));
    UpdateProblemCount();
    TraceFromTarget();
}

void frmParamorph::ApplyMenuState() {
    const MenuState& menu = workflow_.Menu();
    // Qt's own texts follow the interface language.
    InstallQtTranslations(context_.UiLanguageId());
    // Captions with access keys of their own in each menu (and in the menu bar).
    std::map<int, std::vector<M>> groups;
    for (const MenuItemInfo& info : MenuItems())
        if (!info.separator)
            groups[info.parent ? static_cast<int>(*info.parent) : -1].push_back(info.item);
    for (const auto& [parent, items] : groups) {
        QStringList captions;
        for (M item : items) {
            const MenuItemState& state = menu[item];
            captions << QString::fromStdString(
                state.caption.empty() ? std::string(InfoOf(item).name) : state.caption);
        }
        const QStringList marked = WithAccessKeys(captions);
        for (std::size_t i = 0; i < items.size(); ++i)
            Action(items[i])->setText(marked[static_cast<qsizetype>(i)]);
    }
    for (const MenuItemInfo& info : MenuItems()) {
        const MenuItemState& state = menu[info.item];
        QAction* action = Action(info.item);
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
    UpdateTitle();
    if (mnuEdit_) mnuEdit_->setTitle(UiText(MsgEditMenu));
    UpdateUndoActions();
    captionKR3_->setText(QString::fromStdString(menu.sourceGridCaption));
    captionKR4_->setText(QString::fromStdString(menu.targetGridCaption));
    sourceModel_->SetCaptions(Captions(menu.sourceColumnCaptions));
    targetModel_->SetCaptions(Captions(menu.targetColumnCaptions));
    picture_->SetCopyright(QString::fromStdString(menu.startPictureText));
    targetModel_->SetTargetEditing(menu.targetEditing);
    ApplyReviewState();
    UpdateStatusBar();
    // Every item, also those of the Edit, review and compare commands, with a key of its own.
    AssignAccessKeys(menuBar()->actions());
}

// --- status bar -------------------------------------------------------------------------

void frmParamorph::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("staStatus"));
    bar->setSizeGripEnabled(true);
    // The message takes the room the fields leave and shows what does not fit as "…".
    lblStatusMessage_ = new ElidedLabel(bar);
    lblStatusMessage_->setObjectName(QStringLiteral("lblStatusMessage"));
    bar->addWidget(lblStatusMessage_, 1);
    // The file names give way where the window is narrow; their tooltips give the paths.
    for (ElidedLabel** field : {&lblStatusSource_, &lblStatusTarget_}) {
        *field = new ElidedLabel(bar, ElidedLabel::Room::Fit, 12);
        bar->addPermanentWidget(*field);
    }
    lblStatusSource_->setObjectName(QStringLiteral("lblStatusSource"));
    lblStatusTarget_->setObjectName(QStringLiteral("lblStatusTarget"));
    lblStatusCounts_ = AddStatusField(QStringLiteral("lblStatusCounts"));
}

QLabel* frmParamorph::AddStatusField(const QString& objectName) {
    auto* field = new QLabel(statusBar());
    field->setObjectName(objectName);
    field->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(field);
    return field;
}

void frmParamorph::ShowStatusMessage(const QString& text) { lblStatusMessage_->SetFullText(text); }

QString frmParamorph::StatusMessage() const { return lblStatusMessage_->FullText(); }

frmParamorph::StatusCounts frmParamorph::CountStates() const {
    StatusCounts counts;
    const ColKR4Set* set = workflow_.ColKR4();
    if (!set) return counts;
    for (const CParameterKR4& record : *set) {
        const int status = record.loginfo().ParType();
        if (record.ReadOnly() || status == ParTypeReadOnly)
            ++counts.readOnly;
        else if (status == ParTypeNotConverted ||
                 RecordProblem(record, *set) == ProblemReason::NotConverted)
            ++counts.waiting;
        else if (status == ParTypeConverted || status == ParTypeCopied)
            ++counts.converted;
        else if (status == ParTypeUserInput)
            ++counts.entered;
        else if (status == ParTypeDefault)
            ++counts.defaults;
    }
    return counts;
}

void frmParamorph::UpdateStatusBar() {
    if (!lblStatusSource_) return;
    auto fileField = [](ElidedLabel* field, int message, const std::string& path,
                        const QString& none) {
        const QString native = QDir::toNativeSeparators(QString::fromStdString(path));
        field->SetFullText(path.empty() ? none : UiText(message, QFileInfo(native).fileName()));
        field->SetFixedToolTip(native);
        field->setVisible(!field->FullText().isEmpty());
    };
    fileField(lblStatusSource_, MsgStatusSource, workflow_.SourceFile(), QString());
    const bool hasTarget = workflow_.ColKR4() != nullptr;
    fileField(lblStatusTarget_, MsgStatusTarget, workflow_.TargetFile(),
              hasTarget ? UiText(MsgStatusTarget, UiText(MsgStatusNotSaved)) : QString());
    if (!hasTarget) {
        lblStatusCounts_->clear();
        lblStatusCounts_->hide();
        return;
    }
    const StatusCounts counts = CountStates();
    const QString separator = QStringLiteral("  ");
    lblStatusCounts_->setText(
        UiText(MsgStatusConverted, QString::number(counts.converted)) + separator +
        UiText(MsgStatusWaiting, QString::number(counts.waiting)) + separator +
        UiText(MsgStatusEntered, QString::number(counts.entered)) + separator +
        UiText(MsgStatusDefaults, QString::number(counts.defaults)) + separator +
        UiText(MsgStatusReadOnly, QString::number(counts.readOnly)));
    lblStatusCounts_->show();
}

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
    layout_ = ComputeMainLayout(layout_, PixelsToTwips(outer.width(), dpi),
                                PixelsToTwips(outer.height() - statusHeight, dpi),
                                Action(M::mnuKR4ParOnly)->isChecked());
    auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };

    const TwipsRect& picture = layout_.picture;
    picture_->setGeometry(px(picture.left), px(picture.top), px(picture.width), px(picture.height));

    // The grid's caption takes the top strip of the grid's rectangle, like a grid title.
    const int captionHeight = captionKR3_->fontMetrics().height() + 6;
    auto place = [&](QLabel* caption, QTableView* grid, const TwipsRect& rect) {
        const QRect area(px(rect.left), px(rect.top), px(rect.width), px(rect.height));
        caption->setGeometry(area.left(), area.top(), area.width(), captionHeight);
        grid->setGeometry(area.left(), area.top() + captionHeight, area.width(),
                          qMax(0, area.height() - captionHeight));
    };
    place(captionKR3_, gridKR3_, layout_.sourceGrid);
    place(captionKR4_, gridKR4_, layout_.targetGrid);
    FitColumns();
}

// Width the cells of a column need: the widest cell of every row (the value column of the
// target grid with its edit button) and the heading.
int frmParamorph::ContentWidth(QTableView* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemView* view = grid;  // public there
    const QString heading = grid->model()->headerData(column, Qt::Horizontal).toString();
    const int headingWidth =
        qMax(QFontMetrics(header->font()).horizontalAdvance(heading),
             QFontMetrics(grid->font()).horizontalAdvance(heading)) +
        2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    return std::max(
        {view->sizeHintForColumn(column), header->sectionSizeHint(column), headingWidth});
}

void frmParamorph::FitColumns() {
    const bool recompute = columnsDirty_;
    columnsDirty_ = false;
    if (recompute) valueWidth_ = ValueWidth();
    const double dpi = LogicalDpi(this);
    auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
    // Every column is at least as wide as designed and as its widest cell; the text
    // columns at the end (name, index text) share what the grid has left, so long names
    // end in "…" instead of pushing the values out of sight.
    const int button = ValueButtonDelegate::ButtonRect(
                           QRect(0, 0, 100, gridKR4_->verticalHeader()->defaultSectionSize()))
                           .width();
    auto fit = [&](QTableView* grid, const auto& designed, const std::vector<int>& shared,
                   int valueColumn, std::vector<int>& contents, int valueWidth) {
        const int columns = static_cast<int>(designed.size());
        // The contents are measured again only when rows or texts changed.
        if (recompute || contents.size() != designed.size()) {
            contents.assign(designed.size(), 0);
            for (int column = 0; column < columns; ++column)
                contents[static_cast<std::size_t>(column)] = ContentWidth(grid, column);
        }
        std::vector<int> widths(static_cast<std::size_t>(columns));
        int fixed = 0;
        int sharedBase = 0;
        for (int column = 0; column < columns; ++column) {
            const int base = px(designed[static_cast<std::size_t>(column)]);
            const bool isShared = std::find(shared.begin(), shared.end(), column) != shared.end();
            int width = base;
            if (isShared) {
                sharedBase += base;
            } else {
                int content = contents[static_cast<std::size_t>(column)];
                // A long value name may end in "…"; the value itself never.
                if (column == valueColumn)
                    content = qMax(valueWidth, qMin(content + button, 2 * base));
                width = qMax(base, content);
                fixed += width;
            }
            widths[static_cast<std::size_t>(column)] = width;
        }
        const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        const int available = grid->width() - 2 * grid->frameWidth() - scrollBar;
        const int extra = available - fixed - sharedBase;
        if (extra > 0 && !shared.empty()) {
            const int share = extra / static_cast<int>(shared.size());
            for (std::size_t i = 0; i < shared.size(); ++i)
                widths[static_cast<std::size_t>(shared[i])] +=
                    i + 1 == shared.size() ? extra - share * static_cast<int>(i) : share;
        }
        // Too narrow for the designed widths: the text columns give up room (their texts end
        // in "…", the tooltip has them whole) down to their heading, so that the grid does not
        // scroll sideways and a click on a name never moves the numbers out of sight.
        int deficit = -extra;
        for (auto column = shared.rbegin(); deficit > 0 && column != shared.rend(); ++column) {
            int& width = widths[static_cast<std::size_t>(*column)];
            const int floor = qMax(grid->horizontalHeader()->sectionSizeHint(*column),
                                   QFontMetrics(grid->font()).averageCharWidth() * 8);
            const int give = qMin(deficit, qMax(0, width - floor));
            width -= give;
            deficit -= give;
        }
        for (int column = 0; column < columns; ++column)
            grid->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    };
    // Source grid: number, value, unit, name. Target grid: number, index, fold sign, value,
    // unit, default, name, index text. The last column's designed width is its minimum.
    std::array<int, SourceGridModel::ColumnCount> source{};
    std::copy(layout_.sourceColumns.begin(), layout_.sourceColumns.end(), source.begin());
    source[SourceGridModel::ColumnCount - 1] = 2715;
    std::array<int, TargetGridModel::ColumnCount> target{};
    std::copy(layout_.targetColumns.begin(), layout_.targetColumns.end(), target.begin());
    target[TargetGridModel::ColumnCount - 1] = 2800;
    fit(gridKR3_, source, {SourceGridModel::ColumnCount - 1}, -1, contentsKR3_, 0);
    fit(gridKR4_, target, {TargetGridModel::ColumnName, TargetGridModel::ColumnIndexText},
        TargetGridModel::ColumnValue, contentsKR4_, valueWidth_ + button);
}

// The widest value of the target grid without its value name, with the cell's margins.
int frmParamorph::ValueWidth() const {
    const QFontMetrics metrics(gridKR4_->font());
    int widest = 0;
    for (int row = 0; row < targetModel_->rowCount(); ++row)
        if (const CParameterKR4* record = targetModel_->Record(row))
            widest =
                qMax(widest, metrics.horizontalAdvance(QString::fromStdString(record->SValue())));
    const int margin =
        2 * (gridKR4_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, gridKR4_) + 1);
    return widest + margin + 4;
}

void frmParamorph::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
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
    if (!workflow_.Menu().Usable(M::mnuOpen)) return;
    FocusFilledGrid([this, &path] { workflow_.OpenFile(path.toStdString()); });
}

void frmParamorph::mnuStore_Click() {
    if (workflow_.Save()) ShowSaved();
}

void frmParamorph::mnuStoreAt_Click() {
    if (workflow_.SaveAs()) ShowSaved();
}

void frmParamorph::ShowSaved() {
    UpdateStatusBar();
    ShowStatusMessage(UiText(MsgStatusSavedTo, QDir::toNativeSeparators(QString::fromStdString(
                                                   workflow_.TargetFile()))));
}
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
    const CParameterKR4* shown = targetModel_->Record(gridKR4_->currentIndex().row());
    if (!shown) return;
    // The editor works on a copy; every value it hands back goes to the document as one
    // step of the history (PutValueToKR4x).
    CParameterKR4 copy = *shown;
    CParameterKR4* const record = &copy;
    // The order matters: a read-only enumeration, bit field or signal input still opens its
    // editor (view only); only a read-only plain value is refused.
    if (record->ParType2() == ParType2Enumeration) {
        frmSelectEnumValues editor(this, this);
        editor.ShowEnumValues(*record);
        editor.exec();
    } else if (record->ParType2() == ParType2BitField) {
        frmSelectBitValues editor(this, this);
        editor.ShowBitValues(*record);
        editor.exec();
    } else if (record->IsBinectorIn()) {
        if (!workflow_.BinectorSources()) return;
        frmSelectBinector editor(this, this);
        editor.ShowBinectors(*record, *workflow_.BinectorSources());
        editor.exec();
    } else if (record->IsConnectorIn()) {
        if (!workflow_.ConnectorSources()) return;
        frmSelectConnector editor(this, this);
        editor.ShowConnectors(*record, *workflow_.ConnectorSources());
        editor.exec();
    } else if (record->ReadOnly()) {
        context_.ShowMessage(MsgNoInputPossible);
    } else {
        frmInputValue editor(this, this);
        editor.ShowValues(record);
        editor.exec();
    }
}

void frmParamorph::TDBGridKR4_Click(const QModelIndex& index) {
    if (!index.isValid() || index.column() != TargetGridModel::ColumnFoldSign) return;
    FoldRow(index.row(), std::nullopt);
}

bool frmParamorph::FoldRow(int row, std::optional<bool> unfold) {
    if (!targetModel_->IsHeadRow(row)) return false;
    const CParameterKR4* head = targetModel_->Record(row);
    if (unfold && head->isExpanded() == *unfold) return false;  // already so
    const int remembered = gridKR4_->currentIndex().row();
    const int column = qMax(0, gridKR4_->currentIndex().column());
    targetModel_->ToggleIndexRows(row, std::to_string(head->number()));
    if (remembered >= 0 && remembered < targetModel_->rowCount())
        gridKR4_->setCurrentIndex(targetModel_->index(remembered, column));
    return true;
}

void frmParamorph::PutValueToKR4x(CParameterKR4& objPar) {
    workflow_.ChangeTargetValue(objPar.key(), objPar.CaptureValueState());
    const CParameterKR4* record =
        workflow_.ColKR4() ? workflow_.ColKR4()->Find(objPar.key()) : nullptr;
    int row = gridKR4_->currentIndex().row();
    if (targetModel_->Record(row) != record) row = targetModel_->RowOf(record);
    targetModel_->RefreshRow(row);
    ShowStatusMessage(QString());
    UpdateStatusBar();
    targetModel_->UpdateProblems();
    UpdateProblemCount();
}

bool frmParamorph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == gridKR4_ || watched == gridKR3_)) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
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
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

void frmParamorph::dragEnterEvent(QDragEnterEvent* event) {
    if (workflow_.Menu().Usable(M::mnuOpen) && !DroppedSourceFile(event).isEmpty())
        event->acceptProposedAction();
}

void frmParamorph::dropEvent(QDropEvent* event) {
    const QString path = DroppedSourceFile(event);
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenSourceFile(path);
}

}  // namespace paramorph

// --- review -------------------------------------------------------------------------------

namespace paramorph {

namespace {

// A search text that names a parameter: "1120", "P1120", "r19", "1120.2", "P1120:2".
struct NumberQuery {
    int number = -1;
    int index = -1;  // -1: any index
};

std::optional<NumberQuery> ParseNumberQuery(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[PpRr]?\\s*(\\d{1,6})(?:\\s*[.:]\\s*(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    NumberQuery query;
    query.number = match.captured(1).toInt();
    if (match.hasCaptured(2) && !match.captured(2).isEmpty())
        query.index = match.captured(2).toInt();
    return query;
}

bool WordsMatch(const QStringList& words, const QString& text) {
    for (const QString& word : words)
        if (!text.contains(word, Qt::CaseInsensitive)) return false;
    return true;
}

QString StatusWord(const AppContext& context, int status) {
    static constexpr int kWords[] = {1132, 1128, 1129, 1130, 1131, 1133};
    if (status < 0 || status > 5) return {};
    return QString::fromStdString(context.GetText(kWords[status]));
}

}  // namespace

void frmParamorph::BuildReviewMenus() {
    // The Edit menu goes before the View menu.
    QMenu* view = menus_[static_cast<std::size_t>(M::mnuView)];
    mnuEdit_->addSeparator();

    auto add = [this](QMenu* menu, const char* name, QKeySequence key, auto slot) {
        QAction* action = menu->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuFind_ =
        add(mnuEdit_, "mnuFind", QKeySequence(QKeySequence::Find), &frmParamorph::mnuFind_Click);
    if (mnuFind_->shortcut().isEmpty())
        mnuFind_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    mnuFindNext_ =
        add(mnuEdit_, "mnuFindNext", QKeySequence(Qt::Key_F3), &frmParamorph::mnuFindNext_Click);
    mnuFindPrevious_ = add(mnuEdit_, "mnuFindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3),
                           &frmParamorph::mnuFindPrevious_Click);

    view->addSeparator();
    mnuAttentionOnly_ = view->addAction(QStringLiteral("mnuAttentionOnly"));
    mnuAttentionOnly_->setObjectName(QStringLiteral("mnuAttentionOnly"));
    mnuAttentionOnly_->setCheckable(true);
    connect(mnuAttentionOnly_, &QAction::toggled, this, &frmParamorph::mnuAttentionOnly_Click);
    mnuNextProblem_ =
        add(view, "mnuNextProblem", QKeySequence(Qt::Key_F8), &frmParamorph::mnuNextProblem_Click);
    mnuPreviousProblem_ = add(view, "mnuPreviousProblem", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                              &frmParamorph::mnuPreviousProblem_Click);
    mnuNotCarriedOver_ =
        add(view, "mnuNotCarriedOver", QKeySequence(), &frmParamorph::mnuNotCarriedOver_Click);
    view->addSeparator();
    mnuLegend_ = add(view, "mnuLegend", QKeySequence(), [this] {
        LegendDialog legend(this);
        legend.exec();
    });

    lblProblems_ = new QLabel(this);
    lblProblems_->setObjectName(QStringLiteral("lblProblems"));
    statusBar()->addPermanentWidget(lblProblems_);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    targetModel_->SetReasonTexts([this](ProblemReason reason) {
        return QString::fromStdString(context_.GetText(ReasonMessage(reason)));
    });
    connect(gridKR4_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { TraceFromTarget(); });
    connect(gridKR3_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { TraceFromSource(); });
}

void frmParamorph::ApplyReviewState() {
    if (!mnuFind_) return;
    auto text = [this](int n) { return Caption(context_.GetText(n)); };
    mnuFind_->setText(text(MsgFind));
    mnuFindNext_->setText(text(MsgFindNext));
    mnuFindPrevious_->setText(text(MsgFindPrevious));
    mnuAttentionOnly_->setText(text(MsgAttentionOnly));
    mnuNextProblem_->setText(text(MsgNextProblem));
    mnuPreviousProblem_->setText(text(MsgPreviousProblem));
    mnuNotCarriedOver_->setText(text(MsgNotCarriedOverMenu));
    mnuLegend_->setText(text(MsgLegendMenu));
    const bool target = workflow_.ColKR4() != nullptr && workflow_.TargetShown();
    const bool source = workflow_.ColKR3() != nullptr;
    mnuFind_->setEnabled(source || target);
    mnuFindNext_->setEnabled(source || target);
    mnuFindPrevious_->setEnabled(source || target);
    mnuAttentionOnly_->setEnabled(target);
    mnuNextProblem_->setEnabled(target);
    mnuPreviousProblem_->setEnabled(target);
    mnuNotCarriedOver_->setEnabled(source && target);
    UpdateProblemCount();
}

void frmParamorph::UpdateProblemCount() {
    if (!lblProblems_) return;
    const bool target = workflow_.TargetShown() && workflow_.ColKR4() != nullptr;
    lblProblems_->setVisible(target);
    lblProblems_->setText(QString::fromStdString(ReplacePlaceholder(
        context_.GetText(MsgProblemCount), "|1", std::to_string(targetModel_->ProblemCount()))));
}

bool frmParamorph::CheckBeforeSave() {
    const std::vector<Problem> problems = workflow_.Problems();
    if (problems.empty()) return true;
    const PreSaveAnswer answer =
        AskBeforeSave(this, problems, [this](int n) { return context_.GetText(n); });
    if (answer == PreSaveAnswer::SaveAnyway) return true;
    if (answer == PreSaveAnswer::Review) {
        mnuAttentionOnly_->setChecked(true);
        if (targetModel_->rowCount() > 0) SelectTargetRow(0);
        // The first row may be the head of an element with the problem.
        if (!targetModel_->ProblemOf(targetModel_->Record(0))) GoToProblem(true);
        gridKR4_->setFocus();
    }
    return false;
}

void frmParamorph::mnuAttentionOnly_Click(bool on) {
    const CParameterKR4* current = targetModel_->Record(gridKR4_->currentIndex().row());
    targetModel_->SetAttentionOnly(on);
    // The selected row stays selected (unfolded when it is an element) where it is shown.
    const int row = targetModel_->Reveal(current);
    if (row >= 0) {
        SelectTargetRow(row);
    } else if (targetModel_->rowCount() > 0) {
        SelectTargetRow(0);
    }
    if (on && targetModel_->rowCount() == 0)
        ShowStatusMessage(Caption(context_.GetText(MsgNoProblems)));
}

void frmParamorph::SelectTargetRow(int row) {
    const QModelIndex index = targetModel_->index(row, TargetGridModel::ColumnValue);
    if (!index.isValid()) return;
    gridKR4_->setCurrentIndex(index);
    gridKR4_->scrollTo(index);
}

void frmParamorph::GoToProblem(bool forward) {
    const int rows = targetModel_->rowCount();
    if (rows == 0 || targetModel_->ProblemCount() == 0) return;
    const ColKR4Set* set = workflow_.ColKR4();
    if (!set) return;
    // In set order, so that problems of folded elements are found too.
    std::vector<const CParameterKR4*> order;
    for (const CParameterKR4& record : *set)
        if (targetModel_->ProblemOf(&record)) order.push_back(&record);
    const CParameterKR4* current = targetModel_->Record(gridKR4_->currentIndex().row());
    std::size_t position = 0;  // index into the set order of the current record
    bool currentSeen = false;
    std::size_t i = 0;
    for (const CParameterKR4& record : *set) {
        if (&record == current) {
            position = i;
            currentSeen = true;
            break;
        }
        ++i;
    }
    auto setPosition = [&](const CParameterKR4* record) {
        std::size_t p = 0;
        for (const CParameterKR4& r : *set) {
            if (&r == record) return p;
            ++p;
        }
        return p;
    };
    const CParameterKR4* target = nullptr;
    if (forward) {
        for (const CParameterKR4* record : order) {
            if (!currentSeen || setPosition(record) > position) {
                target = record;
                break;
            }
        }
        if (!target) target = order.front();
    } else {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (!currentSeen || setPosition(*it) < position) {
                target = *it;
                break;
            }
        }
        if (!target) target = order.back();
    }
    const int row = targetModel_->Reveal(target);
    if (row >= 0) SelectTargetRow(row);
}

void frmParamorph::mnuNextProblem_Click() { GoToProblem(true); }
void frmParamorph::mnuPreviousProblem_Click() { GoToProblem(false); }

bool frmParamorph::FindParameter(const QString& text, bool forward) {
    if (text.trimmed().isEmpty()) return false;
    if (text != findText_) {
        findText_ = text;
        lastHit_ = nullptr;
    }
    struct Hit {
        const CParameterKR4* target = nullptr;
        const CParameterKR3* source = nullptr;
        const void* Key() const {
            return target ? static_cast<const void*>(target) : static_cast<const void*>(source);
        }
    };
    std::vector<Hit> hits;
    const std::optional<NumberQuery> number = ParseNumberQuery(text);
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (const ColKR4Set* set = workflow_.ColKR4(); set && workflow_.TargetShown()) {
        for (const CParameterKR4& record : *set) {
            const bool match = number
                                   ? record.number() == number->number &&
                                         (number->index < 0 ? record.index() == 0
                                                            : record.index() == number->index)
                                   : WordsMatch(words, QString::fromStdString(record.text() + " " +
                                                                              record.IndexText()));
            if (match) hits.push_back({&record, nullptr});
        }
    }
    if (const ColKR3Set* set = workflow_.ColKR3()) {
        for (const CParameterKR3& record : *set) {
            const bool match = number ? record.number() == number->number &&
                                            (number->index < 0 ? record.index() == 0
                                                               : record.index() == number->index)
                                      : WordsMatch(words, QString::fromStdString(record.text()));
            if (match) hits.push_back({nullptr, &record});
        }
    }
    if (hits.empty()) {
        ShowStatusMessage(QString::fromStdString(ReplacePlaceholder(
            context_.GetText(MsgNothingFound), "|1", text.trimmed().toStdString())));
        return false;
    }
    std::size_t next = forward ? 0 : hits.size() - 1;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].Key() != lastHit_) continue;
        next = forward ? (i + 1) % hits.size() : (i + hits.size() - 1) % hits.size();
        break;
    }
    const Hit& hit = hits[next];
    lastHit_ = hit.Key();
    if (hit.target) {
        int row = targetModel_->Reveal(hit.target);
        if (row < 0 && targetModel_->AttentionOnly()) {
            mnuAttentionOnly_->setChecked(false);
            row = targetModel_->Reveal(hit.target);
        }
        if (row >= 0) {
            SelectTargetRow(row);
            gridKR4_->setFocus();
        }
    } else {
        if (!gridKR3_->isVisible() && Action(M::mnuKR4ParOnly)->isChecked())
            Action(M::mnuKR4ParOnly)->trigger();
        const int row = sourceModel_->RowOf(hit.source);
        const QModelIndex index = sourceModel_->index(row, 1);
        gridKR3_->setCurrentIndex(index);
        gridKR3_->scrollTo(index);
        gridKR3_->setFocus();
    }
    return true;
}

void frmParamorph::mnuFind_Click() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmFind"));
    dialog.setWindowTitle(QStringLiteral("Paramorph"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(Caption(context_.GetText(MsgFindPrompt)), &dialog);
    label->setObjectName(QStringLiteral("lblFind"));
    auto* field = new QLineEdit(findText_, &dialog);
    field->setObjectName(QStringLiteral("txtFind"));
    field->selectAll();
    label->setBuddy(field);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* next =
        buttons->addButton(Caption(context_.GetText(MsgFindNext)), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    next->setDefault(true);
    QPushButton* previous = buttons->addButton(Caption(context_.GetText(MsgFindPrevious)),
                                               QDialogButtonBox::ActionRole);
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    QPushButton* close =
        buttons->addButton(Caption(context_.GetText(MsgClose)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    connect(next, &QPushButton::clicked, &dialog, [&] { FindParameter(field->text(), true); });
    connect(previous, &QPushButton::clicked, &dialog, [&] { FindParameter(field->text(), false); });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
}

void frmParamorph::mnuFindNext_Click() {
    if (findText_.isEmpty()) {
        mnuFind_Click();
        return;
    }
    FindParameter(findText_, true);
}

void frmParamorph::mnuFindPrevious_Click() {
    if (findText_.isEmpty()) {
        mnuFind_Click();
        return;
    }
    FindParameter(findText_, false);
}

void frmParamorph::mnuNotCarriedOver_Click() {
    NotCarriedOverDialog dialog(
        workflow_.NotCarriedOverList(), [this](int n) { return context_.GetText(n); }, this);
    dialog.exec();
}

void frmParamorph::TraceFromTarget() {
    const CParameterKR4* record = targetModel_->Record(gridKR4_->currentIndex().row());
    std::unordered_set<const CParameterKR3*> sources;
    std::unordered_set<const CParameterKR4*> linked;
    if (!record) {
        sourceModel_->SetTrace({});
        targetModel_->SetTrace({});
        return;
    }
    QStringList from;
    if (const KR3List* list = record->loginfo().PeekColKR3Objects()) {
        for (const CParameterKR3* source : *list) {
            if (!source) continue;
            sources.insert(source);
            from << (source->ReadOnly() ? QStringLiteral("r") : QStringLiteral("P")) +
                        QString::fromStdString(source->key());
        }
    }
    if (const KR4List* list = record->loginfo().PeekColKR4Objects()) {
        for (const CParameterKR4* other : *list) {
            if (!other) continue;
            linked.insert(other);
            from << QString::fromStdString(DisplayKey(*other));
        }
    }
    sourceModel_->SetTrace(std::move(sources));
    targetModel_->SetTrace(std::move(linked));
    QString message = QString::fromStdString(DisplayKey(*record));
    if (!from.isEmpty()) message += QStringLiteral(" \u2190 ") + from.join(QStringLiteral(", "));
    message += QStringLiteral(" (") + StatusWord(context_, record->loginfo().ParType()) +
               QStringLiteral(")");
    if (const std::optional<ProblemReason> problem = targetModel_->ProblemOf(record))
        message += QStringLiteral(" \u2013 ") +
                   QString::fromStdString(context_.GetText(ReasonMessage(*problem)));
    ShowStatusMessage(message);
}

void frmParamorph::TraceFromSource() {
    const CParameterKR3* source = sourceModel_->Record(gridKR3_->currentIndex().row());
    const ColKR4Set* set = workflow_.ColKR4();
    if (!source) return;
    std::unordered_set<const CParameterKR4*> fed;
    QStringList to;
    if (set && workflow_.TargetShown()) {
        for (const CParameterKR4& record : *set) {
            const KR3List* list = record.loginfo().PeekColKR3Objects();
            if (list && std::find(list->begin(), list->end(), source) != list->end()) {
                fed.insert(&record);
                to << QString::fromStdString(DisplayKey(record));
            }
        }
    }
    sourceModel_->SetTrace({source});
    targetModel_->SetTrace(std::move(fed));
    QString message = (source->ReadOnly() ? QStringLiteral("r") : QStringLiteral("P")) +
                      QString::fromStdString(source->key());
    if (!to.isEmpty()) message += QStringLiteral(" \u2192 ") + to.join(QStringLiteral(", "));
    ShowStatusMessage(message);
}

}  // namespace paramorph

#include "ui/frmParamorph.h"

#include <QAction>
#include <QApplication>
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
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/Picture.h"
#include "ui/QtTranslations.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/Twips.h"
#include "ui/UiResources.h"
#include "ui/UiText.h"
#include "ui/ValueButtonDelegate.h"
#include "ui/frmDriveInfo.h"
#include "ui/frmInfo.h"
#include "ui/frmInputValue.h"
#include "ui/frmReadMe.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"
#include "ui/frmSelectLanguage.h"

namespace paramorph {

namespace {

using M = MenuItem;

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
    SetUiTextLookup([context](int n) { return context->GetText(n); });

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    picture_ = new Picture(central);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
    BuildGrids();
    BuildMenus();
    BuildStatusBar();
    resize(1000, 700);
    ApplyMenuState();
}

frmParamorph::~frmParamorph() {
    // The captions of dialogs opened later no longer come from this window's context.
    SetUiTextLookup(nullptr);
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
    // The shortcuts work while the window has the focus, also when no menu is open.
    for (M item : {M::mnuOpen, M::mnuStore, M::mnuStoreAt, M::mnuTerminate, M::mnuConvertKR3,
                   M::mnuDefaultKR4, M::mnuShowLogFile}) {
        Action(item)->setShortcutContext(Qt::WindowShortcut);
        addAction(Action(item));
    }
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
            break;
        case WorkflowEvent::TargetGridFilled:
            FillTargetGrid();
            statusBar()->clearMessage();
            UpdateStatusBar();
            break;
        case WorkflowEvent::TargetGridCleared:
            targetModel_->Clear();
            targetModel_->SetTargetEditing(false);
            statusBar()->clearMessage();
            UpdateStatusBar();
            break;
        case WorkflowEvent::LayoutChanged:
            ApplyVisibility();
            LayoutWindow();
            break;
    }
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
}

void frmParamorph::ApplyMenuState() {
    const MenuState& menu = workflow_.Menu();
    // Qt's own texts follow the interface language.
    InstallQtTranslations(context_.uiLanguageId);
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
    setWindowTitle(QString::fromStdString(menu.windowCaption));
    captionKR3_->setText(QString::fromStdString(menu.sourceGridCaption));
    captionKR4_->setText(QString::fromStdString(menu.targetGridCaption));
    sourceModel_->SetCaptions(Captions(menu.sourceColumnCaptions));
    targetModel_->SetCaptions(Captions(menu.targetColumnCaptions));
    picture_->SetCopyright(QString::fromStdString(menu.startPictureText));
    targetModel_->SetTargetEditing(menu.targetEditing);
    UpdateStatusBar();
}

// --- status bar -------------------------------------------------------------------------

void frmParamorph::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("staStatus"));
    bar->setSizeGripEnabled(true);
    lblStatusSource_ = AddStatusField(QStringLiteral("lblStatusSource"));
    lblStatusTarget_ = AddStatusField(QStringLiteral("lblStatusTarget"));
    lblStatusCounts_ = AddStatusField(QStringLiteral("lblStatusCounts"));
}

QLabel* frmParamorph::AddStatusField(const QString& objectName) {
    auto* field = new QLabel(statusBar());
    field->setObjectName(objectName);
    field->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(field);
    return field;
}

void frmParamorph::ShowStatusMessage(const QString& text) { statusBar()->showMessage(text); }

frmParamorph::StatusCounts frmParamorph::CountStates() const {
    StatusCounts counts;
    const ColKR4Set* set = workflow_.ColKR4();
    if (!set) return counts;
    for (const CParameterKR4& record : *set) {
        const int status = record.loginfo().ParType();
        if (record.ReadOnly() || status == ParTypeReadOnly)
            ++counts.readOnly;
        else if (status == ParTypeConverted || status == ParTypeCopied)
            ++counts.converted;
        else if (status == ParTypeNotConverted)
            ++counts.waiting;
        else if (status == ParTypeUserInput)
            ++counts.entered;
        else if (status == ParTypeDefault)
            ++counts.defaults;
    }
    return counts;
}

void frmParamorph::UpdateStatusBar() {
    if (!lblStatusSource_) return;
    auto fileField = [](QLabel* field, int message, const std::string& path, const QString& none) {
        const QString native = QDir::toNativeSeparators(QString::fromStdString(path));
        field->setText(path.empty() ? none : UiText(message, QFileInfo(native).fileName()));
        field->setToolTip(native);
        field->setVisible(!field->text().isEmpty());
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
    layout_ = ComputeMainLayout(layout_, PixelsToTwips(outer.width(), dpi),
                                PixelsToTwips(outer.height(), dpi),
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

// --- menu commands ----------------------------------------------------------------------

void frmParamorph::mnuOpen_Click() { workflow_.Open(); }

void frmParamorph::OpenSourceFile(const QString& path) {
    if (!workflow_.Menu().Usable(M::mnuOpen)) return;
    workflow_.OpenFile(path.toStdString());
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
void frmParamorph::mnuConvertKR3_Click() { workflow_.Convert(); }
void frmParamorph::mnuDefaultKR4_Click() { workflow_.AcceptDefaults(); }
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

void frmParamorph::mnuLanguage_Click() {
    frmSelectLanguage dialog(
        context_.textExtension,
        [this](const std::string& textExtension, int uiLanguageId) {
            context_.textExtension = textExtension;
            context_.uiLanguageId = uiLanguageId;
            ChangeLanguage();
        },
        this);
    dialog.exec();
}

void frmParamorph::ChangeLanguage() { workflow_.ChangeLanguage(); }

void frmParamorph::mnuDriveInfo_Click() {
    const std::vector<std::string> header(context_.sourceHeader.begin(),
                                          context_.sourceHeader.end());
    frmDriveInfo dialog(header, this);
    dialog.exec();
}

void frmParamorph::mnuReadMe_Click() {
    frmReadMe dialog(programFolder_, QString::fromStdString(context_.textExtension), this);
    dialog.exec();
}

void frmParamorph::mnuVersionInfo_Click() {
    frmInfo dialog(this);
    dialog.exec();
}

// --- target grid ------------------------------------------------------------------------

void frmParamorph::TDBGridKR4_ButtonClick() {
    if (!targetModel_->TargetEditing()) return;
    CParameterKR4* record = targetModel_->Record(gridKR4_->currentIndex().row());
    if (!record) return;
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
    int row = gridKR4_->currentIndex().row();
    if (targetModel_->Record(row) != &objPar) row = targetModel_->RowOf(&objPar);
    targetModel_->RefreshRow(row);
    statusBar()->clearMessage();
    UpdateStatusBar();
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

/*
 * Shows how the loaded parameter set differs from a second file, one table row per difference,
 * coloured by kind. AddCompareCommand asks for the file, and BuildCompareWindow reads both sides,
 * checks that they can be compared and hands the finished result to the dialog. The dialog owns
 * that result, and Fill rebuilds the table from it whenever the checkbox changes, without reading
 * a file again. In the result, side A is the loaded set ("here") and side B the chosen file
 * ("there").
 */
#include "ui/frmCompare.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/AppContext.h"
#include "app/Host.h"
#include "app/Workflow.h"
#include "model/Utf8Path.h"
#include "ui/AccessKeys.h"
#include "ui/UiText.h"
#include "ui/frmParamorph.h"

namespace paramorph {

namespace {

namespace m = compare_messages;

// The order must match the header labels in the constructor and the cell lists that Fill passes to
// addRow. ColumnCount stays last, as it gives the number of columns.
enum Column { ColumnKey, ColumnName, ColumnHere, ColumnThere, ColumnUnit, ColumnCount };

const QColor kChanged{255, 224, 128};
const QColor kOnlyHere{168, 220, 255};
const QColor kOnlyThere{255, 184, 184};

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Message n with "|1", "|2" ... replaced in turn.
QString UiTextWith(int n, const QStringList& values) {
    // The text is read in a single pass, so inserted values are not searched for placeholders: a
    // file name that contains "|2" stays as it is.
    const QString text = UiText(n);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('|') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1') &&
            text[i + 1] <= QLatin1Char('9')) {
            // "|1" is slot 0. With two values "|2" takes values[1], while "|3" has no value and
            // stays in the text as written.
            const qsizetype slot = text[i + 1].unicode() - '1';
            if (slot < values.size()) {
                out += values[slot];
                // Steps over the digit; the loop's own increment moves past it.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString HeaderText(const std::string& line) {
    QString text = Text(line);
    // A tab inside a cell would also break the columns of the copied text, which SelectedRowsText
    // separates with tabs.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QLabel* LegendEntry(const QString& text, const QColor& colour, const QString& name,
                    QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // A label does not paint its own background unless told to, and the legend colour would not
    // show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    // Fixed black keeps the text readable on the light colours when the desktop theme uses light
    // text.
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setMargin(3);
    return label;
}

QString FileName(const std::string& path) { return QFileInfo(Text(path)).fileName(); }

}  // namespace

frmCompare::frmCompare(CompareResult result, const QString& here, const QString& there,
                       QWidget* parent)
    : QDialog(parent), result_(std::move(result)) {
    setObjectName(QStringLiteral("frmCompare"));
    setModal(true);
    setWindowTitle(UiTextWith(m::WindowTitle, {here, there}));

    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("lvwCompare"));
    table_->setHorizontalHeaderLabels({UiText(m::ColumnKey), UiText(m::ColumnName),
                                       UiText(m::ColumnHere), UiText(m::ColumnThere),
                                       UiText(m::ColumnUnit)});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    // Tab leaves the table for the controls below it; the arrow keys move within it.
    table_->setTabKeyNavigation(false);

    // Each control has an access key of its own in every language.
    const QStringList captions =
        WithAccessKeys({UiText(m::DifferencesOnly), UiText(m::Copy), UiText(m::Close)});
    differencesOnly_ = new QCheckBox(captions[0], this);
    differencesOnly_->setObjectName(QStringLiteral("chkDifferencesOnly"));
    // Set before the signal is connected, so this does not call Fill; the constructor does so
    // itself at its end.
    differencesOnly_->setChecked(true);
    connect(differencesOnly_, &QCheckBox::toggled, this, &frmCompare::Fill);

    copy_ = new QPushButton(captions[1], this);
    copy_->setObjectName(QStringLiteral("cmdCopy"));
    // Otherwise Copy would become the default button while it has the focus, and Enter would copy
    // instead of closing.
    copy_->setAutoDefault(false);
    connect(copy_, &QPushButton::clicked, this, &frmCompare::CopySelectedRows);
    close_ = new QPushButton(captions[2], this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // The platform's copy keys copy the selected rows while the table has the focus (the
    // table itself would copy the current cell only).
    table_->installEventFilter(this);

    auto* legend = new QHBoxLayout;
    legend->addWidget(differencesOnly_);
    legend->addStretch(1);
    legend->addWidget(
        LegendEntry(UiText(m::KindChanged), kChanged, QStringLiteral("lblChanged"), this));
    legend->addWidget(
        LegendEntry(UiText(m::KindOnlyHere), kOnlyHere, QStringLiteral("lblOnlyHere"), this));
    legend->addWidget(
        LegendEntry(UiText(m::KindOnlyThere), kOnlyThere, QStringLiteral("lblOnlyThere"), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy_);
    buttons->addWidget(close_);

    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setSizeGripEnabled(false);
    // The counts cover the whole comparison and do not change with the checkbox.
    status_->showMessage(UiTextWith(
        m::StatusCounts, {QString::number(result_.changed), QString::number(result_.onlyInA),
                          QString::number(result_.onlyInB), QString::number(result_.equal),
                          QString::number(result_.header.size())}));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(legend);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    resize(900, 520);

    Fill();
    table_->setFocus();
}

void frmCompare::Fill() {
    const bool differencesOnly = differencesOnly_->isChecked();
    // Removing the rows also deletes their items, which the table owns. The selection is lost with
    // them.
    table_->setRowCount(0);
    // A null colour leaves the row in the theme's own colours, as for equal rows.
    auto addRow = [&](const QStringList& cells, const QColor* colour) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        for (int column = 0; column < ColumnCount; ++column) {
            // value() gives an empty string for a missing position, so a short cell list leaves
            // blank cells.
            auto* item = new QTableWidgetItem(cells.value(column));
            if (colour != nullptr) {
                item->setBackground(*colour);
                item->setForeground(Qt::black);
            }
            // Long values may be cut off in their column; the tooltip shows them whole.
            if (column == ColumnHere || column == ColumnThere)
                item->setToolTip(cells.value(column));
            table_->setItem(row, column, item);
        }
    };
    // Header differences come first and are listed whatever the checkbox says. They have no key or
    // unit, so those cells stay empty.
    for (const HeaderDifference& h : result_.header) {
        addRow({QString(), UiTextWith(m::HeaderLine, {QString::number(h.line)}), HeaderText(h.a),
                HeaderText(h.b), QString()},
               &kChanged);
    }
    for (const CompareRow& row : result_.rows) {
        if (differencesOnly && row.kind == CompareKind::Equal) continue;
        const QColor* colour = nullptr;
        switch (row.kind) {
            case CompareKind::Changed:
                colour = &kChanged;
                break;
            case CompareKind::OnlyInA:
                colour = &kOnlyHere;
                break;
            case CompareKind::OnlyInB:
                colour = &kOnlyThere;
                break;
            case CompareKind::Equal:
                break;
        }
        // A parameter found on one side leaves the other side's cell blank: for OnlyInA, here is
        // true and there is false.
        const bool here = row.kind != CompareKind::OnlyInB;
        const bool there = row.kind != CompareKind::OnlyInA;
        addRow(
            {Text(row.key), Text(row.name), here ? Text(ShownValue(row.a, row.aText)) : QString(),
             there ? Text(ShownValue(row.b, row.bText)) : QString(), Text(row.unit)},
            colour);
    }
    table_->resizeColumnsToContents();
}

bool frmCompare::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        // True keeps the key from the table, whose own copying would otherwise run as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString frmCompare::SelectedRowsText() const {
    // The selection lists single cells in no fixed order. The set brings them down to rows, once
    // each and from top to bottom: three full rows give 15 indexes but three entries.
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QString text;
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            cells << (item != nullptr ? item->text() : QString());
        }
        text += cells.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text;
}

void frmCompare::CopySelectedRows() {
    const QString text = SelectedRowsText();
    // With nothing selected the clipboard keeps what it held.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// Returns null when nothing is loaded, when a file cannot be read or when the two sides are of
// different generations. The last two cases show a text first, so the caller needs no message of
// its own.
std::unique_ptr<frmCompare> BuildCompareWindow(Workflow& workflow, const std::string& otherPath,
                                               QWidget* parent) {
    const AppContext& context = workflow.Context();
    Host& host = context.host();

    DnlContent here;
    std::unique_ptr<CompareDescription> description;
    // A converted target set takes precedence over the source. It is compared as it stands in
    // memory, with the changes made since the conversion, whereas the source side is read from its
    // file again.
    if (workflow.ColKR4() != nullptr) {
        // A target not saved yet has no file name and is titled after the source file with a
        // suffix.
        const std::string name = workflow.TargetFile().empty()
                                     ? FileName(workflow.SourceFile()).toStdString() + " (KORVEL 4)"
                                     : FileName(workflow.TargetFile()).toStdString();
        here = ContentOfTargetSet(*workflow.ColKR4(), name, !workflow.NoHeader(),
                                  workflow.TargetHeader(), workflow.DriveLine());
        description = std::make_unique<TargetSetDescription>(*workflow.ColKR4());
    } else if (workflow.ColKR3() != nullptr) {
        DnlReadResult source = ReadDnlForCompare(PathFromUtf8(workflow.SourceFile()));
        if (source.error != DnlReadError::None) {
            host.ShowText(ReadErrorText(context, source));
            return nullptr;
        }
        here = std::move(source.content);
        description = std::make_unique<SourceSetDescription>(*workflow.ColKR3());
    } else {
        return nullptr;
    }

    DnlReadResult there = ReadDnlForCompare(PathFromUtf8(otherPath));
    if (there.error != DnlReadError::None) {
        host.ShowText(ReadErrorText(context, there));
        return nullptr;
    }
    if (!SameGeneration(here, there.content)) {
        host.ShowText(OtherGenerationText(context, here, there.content));
        return nullptr;
    }
    // The description is lent for the call and remains owned here; the window receives just the
    // result.
    CompareResult result = CompareDnl(here, there.content, description.get());
    // The target's name was built above without a folder and is used as it is; the source's name
    // is cut down to the file name.
    const QString hereName = workflow.ColKR4() != nullptr ? Text(here.name) : FileName(here.name);
    return std::make_unique<frmCompare>(std::move(result), hereName, FileName(otherPath), parent);
}

void AddCompareCommand(frmParamorph& window) {
    // The command's functions run long after this one has returned, so they copy the pointer
    // instead of referring to the local variable.
    Workflow* workflow = &window.workflow();
    window.AddCommand(
        window.Menu(MenuItem::mnuFile),
        {QStringLiteral("mnuCompare"),
         m::MenuCompare,
         {},
         [&window, workflow] {
             const std::string path =
                 workflow->Context().host().GetOpenFileName("DNL (*.dnl)|*.dnl|*.*|*.*");
             if (path.empty()) return;
             std::unique_ptr<frmCompare> dialog = BuildCompareWindow(*workflow, path, &window);
             // exec() blocks until the window is closed, and the pointer then deletes it at the
             // end of the handler.
             if (dialog) dialog->exec();
         },
         [workflow] {
             return workflow->SourceLoaded() &&
                    (workflow->ColKR3() != nullptr || workflow->ColKR4() != nullptr);
         }},
        window.Action(MenuItem::mnuLine1));
}

}  // namespace paramorph

/*
 * Builds a modal-ready dialog with a read-only table of the given entries and a count below it.
 * Everything happens in the constructor: the list and the message texts are turned into Qt strings
 * and items there, so neither argument is needed once it returns. Parents and layouts own the
 * widgets.
 */
#include "ui/review/NotCarriedOverDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MessageTable.h"
#include "model/MessageNumbers.h"

namespace paramorph {

NotCarriedOverDialog::NotCarriedOverDialog(const std::vector<NotCarriedOver>& list,
                                           const std::function<std::string(int)>& text,
                                           QWidget* parent)
    : QDialog(parent) {
    auto caption = [&](int n) { return QString::fromStdString(text(n)); };
    setObjectName(QStringLiteral("frmNotCarriedOver"));
    setWindowTitle(caption(MsgNotCarriedOverHeading));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(caption(MsgNotCarriedOverIntro), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);

    // The row count is fixed here, before the filling loop, because setItem does not add rows.
    table_ = new QTableWidget(static_cast<int>(list.size()), 4, this);
    table_->setObjectName(QStringLiteral("lvwNotCarriedOver"));
    table_->setHorizontalHeaderLabels({caption(MsgColumnNumber), caption(MsgColumnName),
                                       caption(MsgColumnValue), caption(MsgColumnDefault)});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    // One line of text per row, as in the parameter grids.
    table_->verticalHeader()->setVisible(false);
    // Fixed height plus no word wrap keeps long values from making a row taller; the 6 pixels are
    // room around one line of the dialog's font.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(list.size()); ++row) {
        const NotCarriedOver& entry = list[static_cast<std::size_t>(row)];
        // The order of the cells must match the header labels above. A key of 304 would show as
        // P304.
        const QString cells[] = {QStringLiteral("P") + QString::fromUtf8(entry.key),
                                 QString::fromUtf8(entry.name), QString::fromUtf8(entry.value),
                                 QString::fromUtf8(entry.defaultValue)};
        for (int column = 0; column < 4; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Done after the rows are filled, since the widths come from their contents; the last column
    // still stretches over what is left.
    table_->resizeColumnsToContents();
    layout->addWidget(table_, 1);

    // An empty list gets a sentence of its own instead of a count of 0.
    count_ = new QLabel(list.empty()
                            ? caption(MsgNoneListed)
                            : QString::fromStdString(ReplacePlaceholder(
                                  text(MsgNotCarriedOverCount), "|1", std::to_string(list.size()))),
                        this);
    count_->setObjectName(QStringLiteral("lblCount"));
    count_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(caption(MsgClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    // The button is connected directly, as the box's own rejected signal is not connected to the
    // dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count_, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    resize(720, 420);
}

}  // namespace paramorph

/*
 * Builds the colour legend from one fixed table, so that the dialog and callers of LegendLines()
 * see the same lines in the same order. The constructor walks the table once, putting a heading
 * across both grid columns and any other line as a painted swatch beside its text. Texts are
 * fetched during construction, so an open dialog keeps the language it was built in.
 */
#include "ui/LegendDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "model/MessageNumbers.h"
#include "ui/GridColours.h"
#include "ui/UiText.h"

namespace paramorph {

namespace {

// The legend's texts (messages 1150 to 1164).
const std::array<LegendLine, 15>& Lines() {
    // Built on the first call and kept for the program's life, which keeps the span from
    // LegendLines() valid. The order here is the order on screen.
    static const std::array<LegendLine, 15> lines = {{
        {1150, {}, true, false},
        {1151, {}, false, false},
        {1152, ColourLightRed, false, true},
        {1153, ColourOrange, false, false},
        {1154, ColourSilver, false, false},
        {1155, ColourProblem, false, true},
        {1156, ColourLightYellow, false, false},
        {1157, {}, true, false},
        {1158, ColourLightGreen, false, false},
        {1159, ColourCyan, false, false},
        {1160, ColourLightCyan, false, false},
        {1161, ColourTrace, false, false},
        {1162, {}, true, false},
        {1163, ColourLightGreen, false, false},
        {1164, ColourProblem, false, false},
    }};
    return lines;
}

// A small cell as the grid paints it: its colour (white for the grid's own background), a
// frame, and the warning sign where the grid shows one.
QPixmap Swatch(const LegendLine& line, int height) {
    // Three times as wide as high: a height of 20 gives a picture of 60 by 20, with a sign of 16
    // set in by 2 on each side.
    const int width = height * 3;
    QPixmap picture(width, height);
    picture.fill(line.colour.isValid() ? line.colour : QColor(Qt::white));
    QPainter painter(&picture);
    painter.setPen(QColor(Qt::darkGray));
    // A one-pixel outline reaches one pixel beyond the size given to drawRect, so the full width
    // and height would lose the right and bottom edges.
    painter.drawRect(0, 0, width - 1, height - 1);
    if (line.warningSign) {
        const int size = height - 4;
        painter.drawPixmap(
            2, 2,
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    }
    return picture;
}

}  // namespace

std::span<const LegendLine> LegendLines() { return Lines(); }

LegendDialog::LegendDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLegend"));
    setWindowTitle(UiText(MsgLegendTitle));
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    const int height = fontMetrics().height() + 4;
    // Counts grid rows, not legend lines, because a heading after the first also uses up an empty
    // row: message 1156 lands in row 6, the gap in row 7 and heading 1157 in row 8.
    int row = 0;
    for (const LegendLine& line : Lines()) {
        auto* text = new QLabel(UiText(line.message), this);
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("lblLegend%1").arg(line.message));
        if (line.heading) {
            QFont bold = text->font();
            bold.setBold(true);
            text->setFont(bold);
            // Some room above every heading but the first.
            if (row > 0) grid->setRowMinimumHeight(row++, height / 2);
            grid->addWidget(text, row++, 0, 1, 2);
            continue;
        }
        // Wrapped text can be taller than its swatch, which is why the swatch is aligned to the
        // top, beside the first line.
        text->setWordWrap(true);
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("picLegend%1").arg(line.message));
        swatch->setPixmap(Swatch(line, height));
        grid->addWidget(swatch, row, 0, Qt::AlignTop);
        grid->addWidget(text, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    // Close has the reject role in Qt, so the box reports it as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
}

}  // namespace paramorph

/*
 * Adapts the common source selector to picking one bit of an output. A Design with texts and
 * layout choices goes to the base constructor, and column widths and window size follow.
 * ShowBinectors passes the record and its sources on to the base, while FillSubList supplies the
 * bit rows for a given output.
 */
#include "ui/frmSelectBinector.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <vector>

#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/SelectorSupport.h"
#include "ui/Twips.h"
#include "ui/UiText.h"

namespace paramorph {

namespace {
SourceSelector::Design BinectorDesign() {
    // Designated initializers must keep the order in which Design declares its members.
    return {.kind = "Binector",
            .subLabelName = "lblBitNr",
            .subListName = "lvwBitNr",
            .subTitles = {UiText(MsgListColumnNo), QString(), QString()},
            .rowPrefix = QStringLiteral("B "),
            .captionSuffix = UiText(MsgBinectorsSuffix),
            .outputLabelMessage = MsgBinector,
            .subLabelMessage = MsgBinectorBitNumber,
            .numberLabelMessage = MsgBinectorNumber,
            .listsStacked = true};
}

// The two fixed signals "0" and "1" have a single bit.
constexpr int kHighestBit = 15;
bool IsFixedSignal(const CParameterKR4& output) {
    return output.number() == 0 || output.number() == 1;
}
}  // namespace

frmSelectBinector::frmSelectBinector(ValueReceiver* receiver, QWidget* parent)
    : SourceSelector(receiver, BinectorDesign(), parent) {
    const double dpi = LogicalDpi(this);
    outputList()->setColumnWidth(0, TwipsToPixels(1100, dpi));
    // Without stretching, the last column keeps its own width: 706 + 5292 + 5292 = 11290 twips,
    // inside the window's 12000.
    subList()->header()->setStretchLastSection(false);
    subList()->setColumnWidth(0, TwipsToPixels(706, dpi));
    subList()->setColumnWidth(1, TwipsToPixels(5292, dpi));
    subList()->setColumnWidth(2, TwipsToPixels(5292, dpi));
    resize(TwipsToPixels(12000, dpi), TwipsToPixels(9000, dpi));
}

void frmSelectBinector::ShowBinectors(CParameterKR4& objPar, const SourceList& colKR4Binectors) {
    ShowSources(objPar, colKR4Binectors);
}

void frmSelectBinector::FillSubList(CParameterKR4& output) {
    const int highestBit = IsFixedSignal(output) ? 0 : kHighestBit;
    std::vector<QTreeWidgetItem*> rows;
    for (int bit = 0; bit <= highestBit; ++bit)
        rows.push_back(AddSubRow(bit, {QStringLiteral(" %1").arg(bit), QString(), QString()}));
    // The meanings of the bits come from the output's bit texts; the fixed signals have none.
    for (const CEnumBitText& line : output.GetEnumBitTexts()) {
        // Rows were added in bit order, so the bit number is also the index into rows, and this
        // test keeps that access in range. For output 1 only row 0 exists and a text for bit 3 is
        // skipped; an ordinary output takes 0 to 15. If two texts name the same bit, the later one
        // shows.
        if (line.LineNr < 0 || line.LineNr > highestBit) continue;
        QTreeWidgetItem* row = rows[static_cast<std::size_t>(line.LineNr)];
        row->setText(1, QStringLiteral("0:= ") + TrimmedText(line.Text1));
        row->setText(2, QStringLiteral("1:= ") + TrimmedText(line.Text2));
    }
}

}  // namespace paramorph

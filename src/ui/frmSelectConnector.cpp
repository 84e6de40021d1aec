/*
 * Adapts the common source selector to picking one index of an output, with the two lists not
 * stacked. The constructor hands over the texts and sets the sizes; ShowConnectors passes the
 * record and sources to the base, and FillSubList looks up the index elements in that same source
 * list.
 */
#include "ui/frmSelectConnector.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <string>

#include "description/SourceList.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/Twips.h"
#include "ui/UiText.h"

namespace paramorph {

namespace {
SourceSelector::Design ConnectorDesign() {
    return {.kind = "Connector",
            .subLabelName = "lblIndex",
            .subListName = "lvwIndex",
            .subTitles = {UiText(MsgListColumnNo), UiText(MsgListColumnName)},
            .rowPrefix = QStringLiteral("K "),
            .captionSuffix = UiText(MsgConnectorsSuffix),
            .outputLabelMessage = MsgConnector,
            .subLabelMessage = MsgConnectorIndex,
            .numberLabelMessage = MsgConnectorNumber,
            .listsStacked = false};
}
}  // namespace

frmSelectConnector::frmSelectConnector(ValueReceiver* receiver, QWidget* parent)
    : SourceSelector(receiver, ConnectorDesign(), parent) {
    const double dpi = LogicalDpi(this);
    outputList()->setColumnWidth(0, TwipsToPixels(1100, dpi));
    subList()->setColumnWidth(0, TwipsToPixels(700, dpi));
    subList()->header()->setStretchLastSection(true);
    resize(TwipsToPixels(10500, dpi), TwipsToPixels(6500, dpi));
}

void frmSelectConnector::ShowConnectors(CParameterKR4& objPar, const SourceList& colKR4Connectors) {
    ShowSources(objPar, colKR4Connectors);
}

void frmSelectConnector::FillSubList(CParameterKR4& output) {
    // Index 0 gets a row even for an output without indices, and its text comes from the output
    // passed in, not from a lookup.
    AddSubRow(0, {QStringLiteral("0:"), QString::fromStdString(output.IndexText())});
    if (!output.isIndexed() || !outputs()) return;
    for (int i = 1; i < output.indexCount(); ++i) {
        // Indices without an element in the list get no row.
        const CParameterKR4* element =
            outputs()->Find(std::to_string(output.number()) + "." + std::to_string(i));
        // The row carries i, not its position, so gaps do not shift the indices. For number 240
        // with an index count of 4, the keys are "240.1" to "240.3"; if "240.2" is not found, the
        // rows are 0, 1 and 3.
        if (!element) continue;
        AddSubRow(i, {QString::number(i) + QStringLiteral(":"),
                      QString::fromStdString(element->IndexText())});
    }
}

}  // namespace paramorph

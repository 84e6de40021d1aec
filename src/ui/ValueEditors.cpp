/*
 * Picks one dialog for a parameter record by testing its type first, then its signal-input kind,
 * then its read-only flag. Each dialog lives on the stack of its branch: it is filled from the
 * record, and exec() blocks until the user closes it. The receiver is handed to the dialog's
 * constructor, so it must stay alive until this call returns.
 */
#include "ui/ValueEditors.h"

#include "app/AppContext.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/frmInputValue.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"

namespace paramorph {

void OpenValueEditor(QWidget* parent, ValueReceiver& receiver, CParameterKR4& record,
                     const Workflow& workflow, const AppContext& context) {
    if (record.ParType2() == ParType2Enumeration) {
        frmSelectEnumValues editor(&receiver, parent);
        editor.ShowEnumValues(record);
        editor.exec();
    } else if (record.ParType2() == ParType2BitField) {
        frmSelectBitValues editor(&receiver, parent);
        editor.ShowBitValues(record);
        editor.exec();
    } else if (record.IsBinectorIn()) {
        // Without a source list there is nothing to choose from, and the call ends with neither a
        // dialog nor a message.
        if (!workflow.BinectorSources()) return;
        frmSelectBinector editor(&receiver, parent);
        editor.ShowBinectors(record, *workflow.BinectorSources());
        editor.exec();
    } else if (record.IsConnectorIn()) {
        if (!workflow.ConnectorSources()) return;
        frmSelectConnector editor(&receiver, parent);
        editor.ShowConnectors(record, *workflow.ConnectorSources());
        editor.exec();
    } else if (record.ReadOnly()) {
        context.ShowMessage(MsgNoInputPossible);
    } else {
        frmInputValue editor(&receiver, parent);
        editor.SetDecimalSeparator(workflow.DecimalSeparator());
        editor.ShowValues(&record);
        editor.exec();
    }
}

}  // namespace paramorph

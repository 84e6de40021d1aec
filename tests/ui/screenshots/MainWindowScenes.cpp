// Scenes of the main window and the numeric value editor.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "Scenes.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "ui/LegendDialog.h"
#include "ui/frmInputValue.h"
#include "ui/frmParamorph.h"
#include "ui/review/ReviewCommands.h"

namespace paramorph::screenshots {
namespace {

// A writable plain numeric parameter with an upper limit, for the editor scene.
CParameterKR4* PlainNumeric(Workflow& workflow) {
    // There is no target collection without a conversion, so callers have to run Convert first and
    // be ready for nullptr.
    if (!workflow.ColKR4()) return nullptr;
    for (CParameterKR4& record : *workflow.ColKR4()) {
        if (record.ReadOnly() || record.ParType2() != ParType2Plain || record.IsBinectorIn() ||
            record.IsConnectorIn())
            continue;
        // A record without an upper limit text is no use here, because the scene works out the
        // value to be refused from that limit.
        if (record.DataType() < 1 || record.DataType() > 6 || record.SUpperLimitText().empty())
            continue;
        return &record;
    }
    return nullptr;
}

// The session is already started when a scene runs, so a grab with no further step shows the
// start-up state.
SceneRegistrar noFile("main-no-file", "the main window after start-up, before a file is open",
                      [](SceneContext& context) { return context.Grab(); });

SceneRegistrar sourceShown("main-source", "the source parameters after Open",
                           [](SceneContext& context) {
                               context.Open();
                               return context.Grab();
                           });

SceneRegistrar converted("main-converted", "after Convert, with an indexed parameter unfolded",
                         [](SceneContext& context) {
                             context.Open();
                             context.Convert();
                             // Unfolding scrolls the parameter to the top, and selecting its value
                             // cell afterwards scrolls again to centre it, so the second position
                             // is the one in the picture.
                             if (CParameterKR4* head = context.UnfoldFirstIndexed())
                                 context.SelectValueCell(*head);
                             return context.Grab();
                         });

SceneRegistrar review("main-review",
                      "after Convert, the attention filter on and the first problem selected",
                      [](SceneContext& context) {
                          context.Open();
                          context.Convert();
                          frmParamorph& window = context.Window();
                          // The filter is switched on after Convert so that it has converted
                          // records to work on. Setting the action's checked state emits its
                          // toggled signal, just as a change from the menu does.
                          ReviewCommands::Of(window)->AttentionOnlyAction()->setChecked(true);
                          window.TDBGridKR4()->setFocus();
                          return context.Grab();
                      });

SceneRegistrar legend("legend", "View > Colour Legend over the reviewed conversion",
                      [](SceneContext& context) {
                          context.Open();
                          context.Convert();
                          LegendDialog dialog(&context.Window());
                          // The size is settled before the grab, because Grab centres the dialog
                          // by its size. show() returns at once, where exec() would block the
                          // scene.
                          dialog.adjustSize();
                          dialog.show();
                          return context.Grab(&dialog);
                      });

SceneRegistrar inputFault("input-value-fault",
                          "the numeric value editor refusing a value above the limit",
                          [](SceneContext& context) {
                              context.Open();
                              context.Convert();
                              CParameterKR4* record = PlainNumeric(context.workflow());
                              if (!record) return context.Grab();
                              context.SelectValueCell(*record);
                              frmInputValue editor(&context.Window(), &context.Window());
                              editor.ShowValues(record);
                              editor.setModal(false);
                              editor.show();
                              // Rounding up and adding 1000 gives a whole number clearly above the
                              // limit: 1.5 becomes 2 and then 1002. The format 'f' with no
                              // decimals writes 2001000 in full, where the default format would
                              // turn to an exponent.
                              const double above =
                                  std::ceil(record->UpperLimit().AsDouble()) + 1000;
                              editor.txtNewValue()->setText(QString::number(above, 'f', 0));
                              // The click runs the dialog's own check of the typed text.
                              // adjustSize follows it so that the dialog fits its contents as they
                              // are after the refusal.
                              QTest::mouseClick(editor.cmdOk(), Qt::LeftButton);
                              editor.adjustSize();
                              return context.Grab(&editor);
                          });

}  // namespace
}  // namespace paramorph::screenshots

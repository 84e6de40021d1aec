// Scenes of the value selectors and the firmware version dialog.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "Scenes.h"
#include "app/Workflow.h"
#include "description/SourceList.h"
#include "model/CParameterKR4.h"
#include "ui/frmInputKR4Version.h"
#include "ui/frmParamorph.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"

namespace paramorph::screenshots {
namespace {

// The first target record that fits, after Open and Convert; nullptr when there is none.
CParameterKR4* ConvertedRecord(SceneContext& context,
                               const std::function<bool(const CParameterKR4&)>& fits) {
    // The results of both steps are ignored because the check of ColKR4 below covers a session
    // without target records. Callers treat nullptr as a reason to draw the window alone.
    context.Open();
    context.Convert();
    if (!context.workflow().ColKR4()) return nullptr;
    for (CParameterKR4& record : *context.workflow().ColKR4()) {
        // Limits the search to index 0 of each parameter, so later indices are not tested. The
        // match also becomes the current cell, which the picture then shows behind the dialog.
        if (record.index() == 0 && fits(record)) {
            context.SelectValueCell(record);
            return &record;
        }
    }
    return nullptr;
}

// visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the list
// itself. Scrolling comes first because a row outside the visible area would put the click point
// outside the viewport. A row number past the end has no item and the call does nothing.
void ClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item) return;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Shows the dialog without blocking so it can be drawn over the window.
void ShowForPicture(QDialog& dialog) {
    // Call this before ClickRow: the lists need to be shown and laid out before their row
    // rectangles can be used. An exec() here would wait for the user and never reach the grab.
    dialog.setModal(false);
    dialog.show();
    QApplication::processEvents();
}

// The registrar is a namespace-scope object whose constructor runs before main. Scenes in one file
// are therefore listed and rendered in the order they are declared.
SceneRegistrar selectEnum("select-enum", "the enumeration selector with another value clicked",
                          [](SceneContext& context) {
                              CParameterKR4* record =
                                  ConvertedRecord(context, [](const CParameterKR4& r) {
                                      // Two lines are the minimum, as the scene has to click a
                                      // value other than the current one.
                                      return r.ParType2() == ParType2Enumeration && !r.ReadOnly() &&
                                             r.numberOfEnumLines() >= 2;
                                  });
                              if (!record) return context.Grab();
                              frmSelectEnumValues editor(&context.Window(), &context.Window());
                              editor.ShowEnumValues(*record);
                              ShowForPicture(editor);
                              // A current value of 0 leads to a click on row 1, and a current
                              // value of 3 to a click on row 0. A value that does not convert
                              // counts as 0.
                              const int current = record->Value().ToInt32().value_or(0);
                              ClickRow(editor.lvwEnumValues(), current == 0 ? 1 : 0);
                              return context.Grab(&editor);
                          });

SceneRegistrar selectBits("select-bits", "the bit-field editor with bit 0 flipped",
                          [](SceneContext& context) {
                              CParameterKR4* record =
                                  ConvertedRecord(context, [](const CParameterKR4& r) {
                                      // Each bit has two lines, one per state, so 4 lines means at
                                      // least two bits.
                                      return r.ParType2() == ParType2BitField && !r.ReadOnly() &&
                                             r.numberOfEnumLines() >= 4;
                                  });
                              if (!record) return context.Grab();
                              frmSelectBitValues editor(&context.Window(), &context.Window());
                              editor.ShowBitValues(*record);
                              ShowForPicture(editor);
                              // The first click selects the row, the second flips its bit.
                              ClickRow(editor.lvwBitValues(), 0);
                              ClickRow(editor.lvwBitValues(), 0);
                              return context.Grab(&editor);
                          });

SceneRegistrar selectConnector(
    "select-connector",
    "the connector selector with an indexed output and one of its indices clicked",
    [](SceneContext& context) {
        CParameterKR4* record = ConvertedRecord(context, [](const CParameterKR4& r) {
            // An input that also accepts binectors is passed over, as are enumerations and bit
            // fields, so the connector selector fits the record found.
            return r.IsConnectorIn() && !r.IsBinectorIn() && r.ParType2() == ParType2Plain;
        });
        const SourceList* sources = context.workflow().ConnectorSources();
        if (!record || !sources) return context.Grab();
        frmSelectConnector editor(&context.Window(), &context.Window());
        editor.ShowConnectors(*record, *sources);
        ShowForPicture(editor);
        for (const CParameterKR4* output : *sources) {
            // Looks for the first output with at least two indices. The break at the end of the
            // loop body stops the search there, even when no row of the list shows that output.
            if (output->index() != 0 || output->indexCount() < 2) continue;
            QTreeWidget* outputs = editor.lvwConnectors();
            for (int row = 0; row < outputs->topLevelItemCount(); ++row) {
                // Rows are matched by their label, so output 52 is looked for as "K 52:". A change
                // to the label format in the dialog has to be made here too.
                if (outputs->topLevelItem(row)->text(0) !=
                    QStringLiteral("K %1:").arg(output->number()))
                    continue;
                ClickRow(outputs, row);
                // The output is clicked first and then the second row of the index list. ClickRow
                // ignores the second click if that row does not exist.
                ClickRow(editor.lvwIndex(), 1);
                break;
            }
            break;
        }
        return context.Grab(&editor);
    });

SceneRegistrar selectBinector(
    "select-binector", "the binector selector on a wired binector input",
    [](SceneContext& context) {
        CParameterKR4* record = ConvertedRecord(context, [](const CParameterKR4& r) {
            // Skips inputs that are empty or set to source 0 or 1. The colon belongs to the prefix
            // test: "1:0" is passed over while "10:3" is accepted.
            return r.IsBinectorIn() && r.ParType2() == ParType2Plain && !r.SValue().empty() &&
                   r.SValue().rfind("0:", 0) != 0 && r.SValue().rfind("1:", 0) != 0;
        });
        if (!record || !context.workflow().BinectorSources()) return context.Grab();
        frmSelectBinector editor(&context.Window(), &context.Window());
        editor.ShowBinectors(*record, *context.workflow().BinectorSources());
        ShowForPicture(editor);
        return context.Grab(&editor);
    });

SceneRegistrar inputVersion("input-kr4-version", "the target firmware version dialog",
                            [](SceneContext& context) {
                                context.Open();
                                frmInputKR4Version dialog(&context.Window());
                                // The versions are fixed here, so the picture does not depend on
                                // the installation, and they are handed over before Initialize. No
                                // conversion is needed for this dialog.
                                dialog.SetColKR4Versions({"010", "012"});
                                dialog.Initialize();
                                ShowForPicture(dialog);
                                return context.Grab(&dialog);
                            });

}  // namespace
}  // namespace paramorph::screenshots

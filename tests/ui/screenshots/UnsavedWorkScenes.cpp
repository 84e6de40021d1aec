// Scenes of the unsaved-changes question and the Edit menu with its undo history.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>

#include "Scenes.h"
#include "UiFixture.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "ui/QtHost.h"
#include "ui/frmParamorph.h"

namespace paramorph::screenshots {
namespace {

// The box is only shown here, never answered: the scene needs the question as a picture, so
// nothing depends on which button would be pressed.
SceneRegistrar unsavedQuestion("unsaved-question",
                               "the question before a converted and unsaved set would be lost",
                               [](SceneContext& context) {
                                   context.Open();
                                   context.Convert();
                                   QMessageBox box(&context.Window());
                                   QtHost::SetUpUnsavedChangesBox(box, context.session().host);
                                   // exec() would block until somebody answers, so the box is made
                                   // non-modal and opened with show(), which returns at once and
                                   // lets the scene reach Grab(). The modality is set before
                                   // show() because Qt applies a change to a visible window only
                                   // after it is hidden and shown again.
                                   box.setModal(false);
                                   box.show();
                                   box.adjustSize();
                                   return context.Grab(&box);
                               });

SceneRegistrar editMenu("edit-menu", "the Edit menu naming the change that Undo takes back",
                        [](SceneContext& context) {
                            context.Open();
                            context.Convert();
                            frmParamorph& window = context.Window();
                            // Accept defaults is a change the history can take back.
                            window.mnuDefaultKR4_Click();
                            QMenu* menu = window.EditMenu();
                            QMenuBar* bar = window.menuBar();
                            // actionGeometry() is in the coordinates of the menu bar. The bottom
                            // left corner of the title is mapped to the window once, and that one
                            // point serves both for opening the menu on the screen and for
                            // painting it into the picture.
                            const QRect title = bar->actionGeometry(menu->menuAction());
                            const QPoint at = bar->mapTo(&window, title.bottomLeft());
                            bar->setActiveAction(menu->menuAction());
                            menu->popup(window.mapToGlobal(at));
                            // Lets the highlighted title and the popup be drawn before the
                            // pictures are taken.
                            QApplication::processEvents();
                            QImage image = context.Grab();
                            QPainter painter(&image);
                            // A popup menu is a window of its own, so a picture of the main window
                            // does not contain it. It is grabbed separately and painted at the
                            // place where it opened.
                            painter.drawImage(at, menu->grab().toImage());
                            painter.setPen(QColor(60, 60, 60));
                            // With a one-pixel pen drawRect() covers one pixel more than the
                            // rectangle in each direction. Shrunk by one, the frame of a menu 200
                            // wide and 100 high is drawn for 199 by 99 and covers 200 by 100, just
                            // the menu's edge.
                            painter.drawRect(QRect(at, menu->size()).adjusted(0, 0, -1, -1));
                            // Painting ends before the image is returned, so that no painter is
                            // still active on it.
                            painter.end();
                            menu->hide();
                            return image;
                        });

}  // namespace
}  // namespace paramorph::screenshots

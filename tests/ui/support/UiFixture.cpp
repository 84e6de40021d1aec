/*
 * Builds the surroundings a window test needs and then plays the user in them. An installation
 * writes a registry file, device descriptions and a source file to a temporary folder; a session
 * loads that registry and builds a desktop over a scripted host, a fixed locale and a fixed clock.
 * A modal dialog blocks the code that opens it, so its handler has to be armed beforehand: a timer
 * finds the dialog from inside the dialog's own event loop. The answer to the save check and the
 * target editor helper both rest on that mechanism. The other helpers read lists and grid cells or
 * click rows by position.
 */
#include "UiFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <stdexcept>

#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "support/DescriptionFixture.h"
#include "support/StandardInstallation.h"
#include "ui/TargetGridModel.h"
#include "ui/UiText.h"
#include "ui/frmParamorph.h"

namespace paramorph::uitest {

std::string SourceDnl() {
    std::string text = testsupport::StandardDnlHeader(";Drive:\tPump 4", "10.4");
    for (const std::string& line :
         {DnlLine(1, 0, "1"), DnlLine(2, 0, "12.50"), DnlLine(3, 0, "3.0"), DnlLine(9, 0, "7"),
          DnlLine(51, 0, "3"), DnlLine(112, 0, "5"), DnlLine(700, 0, "4"), DnlLine(700, 1, "5"),
          DnlLine(700, 2, "6")})
        text += line + "\r\n";
    return text;
}

// Without a tool the registry file holds just its heading and no descriptions are written. The
// source file is written in both cases, so SourceFile() can be used with either kind of
// installation.
Installation::Installation(Tool tool, std::string_view language) {
    if (tool == Tool::Tessaro) {
        Write("registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n" +
                                  testsupport::TessaroRegistryKeys(language));
        testsupport::WriteDescription(dir_ / "tessaro/sys/device/Krst",
                                      testsupport::StandardSourceDescription("104", true));
        testsupport::WriteDescription(dir_ / "tessaro/sys/device/Kr4s",
                                      testsupport::StandardTargetDescription("012", true));
    } else {
        Write("registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n");
    }
    Write("work/pump.dnl", SourceDnl());
}

// Reads the file anew on each call, so sessions over one installation do not share a registry
// object. A file that cannot be loaded throws; callers never get a null pointer.
std::unique_ptr<Registry> Installation::OpenRegistry() const {
    RegistryResult<RegFileRegistry> read = RegFileRegistry::Load(RegistryFile());
    if (!read.registry) throw std::runtime_error(read.error);
    return std::move(read.registry);
}

std::filesystem::path Installation::Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path path = dir_ / relative;
    testsupport::WriteBytes(path, bytes);
    return path;
}

Session::Session(const Installation& installation) : Session(installation.OpenRegistry()) {}

// The options carry the addresses of the members locale and clock, so a session has to stay where
// it was built for as long as its desktop lives.
Session::Session(std::unique_ptr<Registry> registry) {
    DesktopSession::Options options;
    options.locale = &locale;
    options.clock = &clock;
    desktop = std::make_unique<DesktopSession>(host, std::move(registry), options);
}

// The desktop goes first, while the host, locale and clock it was given still exist.
Session::~Session() { desktop.reset(); }

// The lookup is called long after this function has returned. The lambda shares ownership of the
// message table and so keeps it alive until another lookup takes its place.
void BindTexts(int languageId) {
    auto texts = std::make_shared<MessageTexts>();
    SetUiTextLookup(
        [texts, languageId](int n) { return texts->LoadText("No text", languageId, n); });
}

// The caller's exec() blocks, but its event loop still serves this timer, which looks for a modal
// dialog every 10 ms. Each call serves one dialog. Call it only when a dialog will follow:
// otherwise the timer goes on waiting and acts on a later one.
void OnNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog can be the active modal widget before it is visible; the next tick tries again.
        if (!modal || !modal->isVisible()) return;
        // Stopped before the action runs, since clicks in the action may process events and a
        // further tick would start the action a second time.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

void AnswerSaveCheck(const Workflow& workflow, const char* button) {
    // Without problems no check is shown, and an armed handler would be left over for some
    // unrelated dialog.
    if (workflow.Problems().empty()) return;
    OnNextModal([button](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmCheckBeforeSave"));
        auto* answer = modal->findChild<QPushButton*>(QLatin1String(button));
        QVERIFY(answer);
        QTest::mouseClick(answer, Qt::LeftButton);
    });
}

QWidget* WaitForModal(int timeoutMs) {
    QWidget* modal = nullptr;
    // The condition stores the dialog it finds, so the pointer returned is the one that ended the
    // wait.
    if (!QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; },
                         timeoutMs))
        return nullptr;
    return modal;
}

QStringList ColumnTexts(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// The rows come in the order selectedItems() gives them, and an item below the top level would
// give -1.
QList<int> SelectedRows(const QTreeWidget* list) {
    QList<int> rows;
    for (QTreeWidgetItem* item : list->selectedItems()) rows << list->indexOfTopLevelItem(item);
    return rows;
}

// With equal first cells the topmost row is returned.
int RowWithText(const QTreeWidget* list, const QString& firstCell) {
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(0) == firstCell) return row;
    return -1;
}

void ClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    QVERIFY(item != nullptr);
    // visualItemRect() is in viewport coordinates; a row scrolled out of view would put the click
    // outside the viewport.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void DoubleClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    QVERIFY(item != nullptr);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    // As the window system delivers a double click: press, release, double click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The double click may have closed the dialog that holds the list, and then there is nothing
    // left to release on.
    if (list->isVisible()) QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

void OpenTargetEditor(frmParamorph& window, CParameterKR4* record,
                      std::function<void(QWidget*)> inDialog) {
    const int row = window.TargetModel()->RowOf(record);
    QVERIFY(row >= 0);
    window.TDBGridKR4()->setCurrentIndex(
        window.TargetModel()->index(row, TargetGridModel::ColumnValue));
    // Set by the handler, so the check after the click can tell an editor that never opened from
    // one that did. The handler refers to this local variable, which works because the click
    // returns after the modal editor has closed.
    bool ran = false;
    OnNextModal([&ran, inDialog = std::move(inDialog)](QWidget* dialog) {
        ran = true;
        inDialog(dialog);
        // Zero is QDialog::Rejected, so an editor the action left open ends as if cancelled.
        if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->done(0);  // never leave it open
    });
    window.TDBGridKR4_ButtonClick();
    QVERIFY(ran);
}

// Reads the display text from the model, not from the painted grid. The record must have a row in
// the model.
QString TargetValueCell(frmParamorph& window, const CParameterKR4* record) {
    TargetGridModel* model = window.TargetModel();
    return model->data(model->index(model->RowOf(record), TargetGridModel::ColumnValue)).toString();
}

}  // namespace paramorph::uitest

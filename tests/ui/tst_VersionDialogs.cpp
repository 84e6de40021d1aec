// The firmware version dialogs of the source and the target drive.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "support/UiFixture.h"
#include "ui/VersionChoice.h"
#include "ui/VersionDialog.h"
#include "ui/frmInputKR3Version.h"
#include "ui/frmInputKR4Version.h"

using namespace paramorph;

namespace {
// Checks how firmware versions are shown and chosen. Versions are stored as three digits and shown
// with a dot, and the dialogs must hand back the stored form. Most tests set the list of versions,
// call Initialize, operate the dialog directly and read the version taken. The last two run the
// dialog modally, so their answer is set up with OnVersionDialog before the blocking call.
QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Runs `answer` on the version dialog as soon as it runs modal; `seen` tells that it did.
// Any other dialog is ended, so that the test fails instead of waiting.
void OnVersionDialog(QObject* context, bool& seen, std::function<void(VersionDialog*)> answer) {
    // The timer fires once an event loop runs, which here is the loop of the modal dialog. `seen`
    // is held by reference and must outlive the dialog call, while `answer` is moved into the
    // lambda because the parameter is gone by then.
    QTimer::singleShot(0, context, [&seen, answer = std::move(answer)] {
        auto* dialog = qobject_cast<VersionDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Closing with 0 counts as rejected, so the blocking call returns. `seen` stays false
            // and the caller's check then reports the failure.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<QDialog*>(widget); other && other->isVisible())
                    other->done(0);
            return;
        }
        // Set before the answer runs, so it tells that the dialog appeared even if a check inside
        // the answer fails and returns early.
        seen = true;
        answer(dialog);
    });
}
}  // namespace

class VersionDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Captions in English, from the program's message table.
    void initTestCase() { uitest::BindTexts(LanguageEnglish); }

    void displayForm_data();
    void displayForm();
    void everyVersionComesBackFromItsDisplayForm();

    void targetDialogListsVersionsHighestPreselected();
    void targetDialogOkTakesChosenVersion();
    // Cancel, the close box and Escape take no version.
    void cancelTakesNoVersion_data();
    void cancelTakesNoVersion();
    void sourceDialogCaptions();
    void chooseRunsTheDialogModal();
    void chooseCancelledGivesNoVersion();
};

// The last digit goes behind the dot and leading zeros before it are dropped, with at least one
// digit kept: "012" gives "1.2", "105" gives "10.5" and "000" gives "0.0". Input that is not
// exactly three digits comes back unchanged.
void VersionDialogsTest::displayForm_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("000") << "000"
                         << "0.0";
    QTest::newRow("010") << "010"
                         << "1.0";
    QTest::newRow("012") << "012"
                         << "1.2";
    QTest::newRow("050") << "050"
                         << "5.0";
    QTest::newRow("100") << "100"
                         << "10.0";
    QTest::newRow("105") << "105"
                         << "10.5";
    QTest::newRow("not three digits") << "12"
                                      << "12";
    QTest::newRow("not digits") << "1a2"
                                << "1a2";
}

void VersionDialogsTest::displayForm() {
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(VersionDisplayText(version.toStdString())), shown);
}

// Converts "000" to "100" into the display form and back, so no two of these versions may share a
// display text.
void VersionDialogsTest::everyVersionComesBackFromItsDisplayForm() {
    for (int n = 0; n <= 100; ++n) {
        // Three digits and the closing zero.
        char version[4];
        std::snprintf(version, sizeof version, "%03d", n);
        const std::string shown = VersionDisplayText(version);
        QCOMPARE(VersionFromDisplayText(shown), std::string(version));
    }
    QCOMPARE(VersionFromDisplayText(""), std::string());
}

void VersionDialogsTest::targetDialogListsVersionsHighestPreselected() {
    frmInputKR4Version dialog;
    // The versions have to be set before Initialize, which fills the list and selects an entry.
    dialog.SetColKR4Versions({"010", "012", "100"});
    dialog.Initialize();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Paramorph"));
    QCOMPARE(dialog.lblVersion()->text(),
             QStringLiteral("Please select the KORVEL 4 Standard version"));
    QCOMPARE(dialog.cmdOk()->text(), QStringLiteral("OK"));
    // Looked up by object name as well, to tie that name to the box the accessor returns.
    QComboBox* combo = dialog.findChild<QComboBox*>(QStringLiteral("cboKR4Versions"));
    QVERIFY(combo != nullptr);
    QCOMPARE(combo, dialog.cboKR4Versions());
    QVERIFY(!combo->isEditable());
    QCOMPARE(ComboTexts(combo), QStringList({"1.0", "1.2", "10.0"}));
    QCOMPARE(combo->currentText(), QStringLiteral("10.0"));
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), 2);
    QCOMPARE(dialog.targetVersion(), std::string());  // nothing taken before closing
}

void VersionDialogsTest::targetDialogOkTakesChosenVersion() {
    frmInputKR4Version dialog;
    dialog.SetColKR4Versions({"010", "012", "100"});
    dialog.Initialize();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Entry 1 is not the preselected one, so "012" shows that the user's choice is taken, and in
    // the stored form rather than as "1.2".
    dialog.cboKR4Versions()->setCurrentIndex(1);
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.targetVersion(), std::string("012"));
}

void VersionDialogsTest::cancelTakesNoVersion_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("Cancel");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("Escape");
}

// Runs each way of leaving on both dialogs. The highest version is preselected, so an empty result
// shows that the preselection is not taken by mistake.
void VersionDialogsTest::cancelTakesNoVersion() {
    QFETCH(QString, how);
    for (bool source : {true, false}) {
        frmInputKR3Version sourceDialog;
        frmInputKR4Version targetDialog;
        // The casts give both branches the common base type, which the conditional operator needs
        // to yield one reference.
        VersionDialog& dialog = source ? static_cast<VersionDialog&>(sourceDialog)
                                       : static_cast<VersionDialog&>(targetDialog);
        sourceDialog.SetColKR3Versions({"001", "003"});
        targetDialog.SetColKR4Versions({"010", "012", "100"});
        dialog.Initialize();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // These texts must match the data rows above; anything other than "Cancel" and "close" is
        // handled as Escape.
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
        else if (how == QLatin1String("close"))
            QVERIFY(dialog.close());
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ChosenVersion(), std::string());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void VersionDialogsTest::sourceDialogCaptions() {
    frmInputKR3Version dialog;
    dialog.SetColKR3Versions({"000", "003", "050"});
    dialog.Initialize();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Paramorph"));
    QCOMPARE(dialog.lblVersion()->text(), QStringLiteral("Please select the KORVEL 3 version"));
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboKR3Versions")),
             dialog.cboKR3Versions());
    QCOMPARE(ComboTexts(dialog.cboKR3Versions()), QStringList({"0.0", "0.3", "5.0"}));
    // Index 2 is "5.0", the highest of the three versions.
    QCOMPARE(dialog.cboKR3Versions()->currentIndex(), 2);
}

void VersionDialogsTest::chooseRunsTheDialogModal() {
    // Pick the first entry in the running modal dialog, then press OK.
    bool seen = false;
    OnVersionDialog(this, seen, [](VersionDialog* dialog) {
        QVERIFY(qobject_cast<frmInputKR4Version*>(dialog));
        // Picks the first entry because the last one is preselected: only a choice really made in
        // the dialog gives "010".
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        dialog->cmdOk()->click();
    });
    const std::string chosen = frmInputKR4Version::Choose({"010", "012", "100"});
    // Shows that the result came from a dialog that really ran and not from a shortcut around it.
    QVERIFY(seen);
    QCOMPARE(chosen, std::string("010"));
}

void VersionDialogsTest::chooseCancelledGivesNoVersion() {
    for (VersionKind kind : {VersionKind::Source, VersionKind::Target}) {
        bool seen = false;
        OnVersionDialog(this, seen, [](VersionDialog* dialog) { dialog->cmdCancel()->click(); });
        const std::vector<std::string> candidates =
            kind == VersionKind::Source ? std::vector<std::string>{"001", "003"}
                                        : std::vector<std::string>{"010", "012", "100"};
        // The last candidate is also passed separately, but cancelling must still give no version.
        const std::string chosen =
            ChooseVersionWithDialog(nullptr, kind, candidates, candidates.back());
        QVERIFY(seen);
        QCOMPARE(chosen, std::string());
    }
}

// Supplies main() with the application object that widgets need; the moc output of the class above
// must be included after it.
QTEST_MAIN(VersionDialogsTest)
#include "tst_VersionDialogs.moc"

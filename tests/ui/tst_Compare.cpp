// The compare window over the sample installation (samples/): File > Compare with... on the
// opened conveyor.dnl against the second conveyor's file, the differences-only toggle, copying
// rows, refused files, and the target set after Convert against a saved file.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "model/Utf8Path.h"
#include "support/FixedLocale.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/AccessKeys.h"
#include "ui/DesktopSession.h"
#include "ui/frmCompare.h"
#include "ui/frmParamorph.h"

using namespace paramorph;

namespace {

const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

// Reads the rows the table holds now, whether in view or not. The window takes equal rows out of
// the table instead of hiding them, so the result follows the differences-only toggle. Each cell
// of the column must have an item, as item() gives null for an unset cell.
QStringList Column(const QTableWidget* table, int column) {
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row) cells << table->item(row, column)->text();
    return cells;
}

}  // namespace

// All test functions share one desktop and Qt Test runs them in the order of declaration, so state
// carries over. The source file must be compared before targetSetAgainstItsSavedFile() converts:
// from then on the command compares the target set, and a source file is refused as one of another
// generation. The last test opens a source again and thereby returns to comparing sources.
class CompareTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void sourceFileAgainstTheSecondConveyor();
    void filesThatCannotBeComparedAreNamed();
    void targetSetAgainstItsSavedFile();
    void folderAndFileNamesWithUmlauts();

private:
    // Runs File > Compare with... answering the file dialog with `path`; the compare window,
    // when one opens, goes to `inWindow` and is closed afterwards. True when it opened.
    bool CompareWith(const std::filesystem::path& path, std::function<void(frmCompare*)> inWindow);

    // The desktop uses the host, locale and clock, so they are declared before it: members are
    // destroyed in reverse order, and these three outlive it.
    uitest::UiScriptedHost host_;
    FixedLocale locale_{'.'};
    FixedClock clock_{2025, 3, 14, 9, 30, 15};
    std::unique_ptr<DesktopSession> desktop_;
    testsupport::TempDir dir_;
};

void CompareTest::initTestCase() {
    // A skip in initTestCase() skips all tests of the class, so they need not look for the samples
    // themselves.
    if (!std::filesystem::exists(kSamples / "tessaro.reg") ||
        !std::filesystem::exists(kSamples / "dnl/conveyor-line4.dnl"))
        QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    // The error text is shown when no registry came back; the test stops here, before the null
    // pointer could be moved into the desktop.
    QVERIFY2(registry != nullptr, error.c_str());
    DesktopSession::Options options;
    options.locale = &locale_;
    options.clock = &clock_;
    desktop_ = std::make_unique<DesktopSession>(host_, std::move(registry), options);
    QVERIFY(desktop_->Start());
    auto* compare = desktop_->Window().findChild<QAction*>(QStringLiteral("mnuCompare"));
    QVERIFY(compare != nullptr);
    // The state of the menu's actions is looked at after this signal, which takes the place of the
    // user opening the File menu. CompareWith() does the same before each use of the command.
    emit desktop_->Window().findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
    QVERIFY(!compare->isEnabled());  // nothing to compare before a file is open
    QVERIFY(desktop_->workflow().OpenFile((kSamples / "dnl/conveyor.dnl").string()));
}

// Ends the desktop here, before the test object with its host and temporary folder is destroyed.
void CompareTest::cleanupTestCase() { desktop_.reset(); }

bool CompareTest::CompareWith(const std::filesystem::path& path,
                              std::function<void(frmCompare*)> inWindow) {
    frmParamorph& window = desktop_->Window();
    auto* compare = window.findChild<QAction*>(QStringLiteral("mnuCompare"));
    emit window.findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
    // Returns before the answer is queued, so a disabled command leaves no path behind for a later
    // file dialog.
    if (compare == nullptr || !compare->isEnabled()) return false;
    // Queued before the command is triggered, because the host is asked for the file while
    // trigger() is running.
    host_.openAnswers.push_back(PathText(path));
    bool opened = false;
    // Watches for the window while the command runs; stopped when it returns, so that a
    // refused file leaves nothing waiting for a later dialog.
    QTimer watch;
    watch.setInterval(10);
    // trigger() does not return while the compare window is open, so the checks run from this
    // timer inside the window's event loop. That also makes it possible to capture the local
    // variables by reference.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // The checks send clicks and keys, which may process events; a timer still running could
        // enter the checks a second time.
        watch.stop();
        // Any modal dialog counts as opened, also one that is not a compare window. In that case
        // inWindow is not called, and the callers notice it by their own flag, which stays false.
        opened = true;
        if (auto* compareWindow = qobject_cast<frmCompare*>(modal)) inWindow(compareWindow);
        // The callback may have closed the window itself; otherwise it is closed here so that
        // trigger() can return.
        if (modal->isVisible()) qobject_cast<QDialog*>(modal)->done(0);
    });
    watch.start();
    compare->trigger();
    watch.stop();
    return opened;
}

void CompareTest::sourceFileAgainstTheSecondConveyor() {
    const std::size_t messagesBefore = host_.messages.size();
    // A failing QCOMPARE or QVERIFY inside the lambda returns from the lambda alone. The flag is
    // set as its last step, so the check after CompareWith() also ends the test function when a
    // check inside failed or the lambda never ran.
    bool checked = false;
    QVERIFY(CompareWith(kSamples / "dnl/conveyor-line4.dnl", [&checked](frmCompare* window) {
        QTableWidget* table = window->lvwCompare();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Compare conveyor.dnl with conveyor-line4.dnl"));
        QCOMPARE(window->StatusLine()->currentMessage(),
                 QStringLiteral("4 changed, 0 only here, 0 only there, 79 equal; header lines "
                                "that differ: 2"));
        // Differences only, at the start: the two header lines, then the changed parameters.
        QVERIFY(window->chkDifferencesOnly()->isChecked());
        // Header lines have an empty number, so the two that differ give two empty cells, followed
        // by the four changed parameters. This agrees with the counts in the status line.
        QCOMPARE(Column(table, 0),
                 (QStringList{QString(), QString(), "33.0", "34.0", "42.0", "82.0"}));
        // The columns are number, name, value here, value there and unit. Row 1 is the second of
        // the differing header lines, row 4 the third changed parameter, 42.0.
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Header line 3"));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral(";Plant: F\u00f6rderband 3, Halle B"));
        QCOMPARE(table->item(4, 1)->text(), QStringLiteral("Fixed frequency 2"));
        QCOMPARE(table->item(4, 2)->text(), QStringLiteral("20.00"));
        QCOMPARE(table->item(4, 3)->text(), QStringLiteral("25.00"));
        QCOMPARE(table->item(4, 4)->text(), QStringLiteral("Hz"));
        // The expected colour is taken from the legend label, so the test checks that rows and
        // legend agree and does not depend on a particular colour.
        const QColor changed =
            window->findChild<QLabel*>("lblChanged")->palette().color(QPalette::Window);
        QCOMPARE(table->item(4, 0)->background().color(), changed);

        // All parameters: P5 (5.00 here, 5.0 there) is equal by its number and uncoloured.
        window->chkDifferencesOnly()->setChecked(false);
        // Two differing header lines and 83 parameters, which are the 4 changed and 79 equal ones
        // of the status line: 85 rows.
        QCOMPARE(table->rowCount(), 2 + 83);
        // Looked up by its number, since its position among 85 rows is of no interest here. A
        // missing entry gives -1 and is caught before it is used as a row.
        const int p5 = static_cast<int>(Column(table, 0).indexOf("5.0"));
        QVERIFY(p5 >= 0);
        QCOMPARE(table->item(p5, 2)->text(), QStringLiteral("5.00"));
        QCOMPARE(table->item(p5, 3)->text(), QStringLiteral("5.0"));
        // An item whose background was never set has a brush without a style, which tells an
        // uncoloured row from one painted in the colour of the window.
        QCOMPARE(table->item(p5, 0)->background().style(), Qt::NoBrush);
        window->chkDifferencesOnly()->setChecked(true);
        QCOMPARE(table->rowCount(), 6);

        // Copy of the selected rows as tab-separated lines, by button and by key.
        table->selectRow(2);
        // selectRow() replaces the selection, whereas this call adds to it: rows 2 and 5 are then
        // selected with a gap between them, and the copy must leave out rows 3 and 4.
        table->selectionModel()->select(table->model()->index(5, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // One line per selected row in table order, with all five columns, and a line end after
        // the last row too. The unit of the second row ends in a macron and a superscript one, so
        // the copy is also checked with characters beyond ASCII.
        const QString expected = QStringLiteral(
            "33.0\tJog ramp-up time\t10.0\t12.5\ts\n82.0\tRated motor speed\t1395\t1420\tmin"
            "\u00af\u00b9\n");
        QApplication::clipboard()->clear();
        QTest::mouseClick(window->cmdCopy(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
        // Emptied again so that the check of the key cannot pass on the text the button left.
        QApplication::clipboard()->clear();
        table->setFocus();
        QTest::keySequence(table, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // Tab leaves the table for the controls below it, each with an access key of its own.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Tab);
        // A table view by default uses Tab to move from cell to cell, which would keep keyboard
        // users inside the table.
        QVERIFY(QApplication::focusWidget() != table);
        QSet<QChar> keys;
        for (const QAbstractButton* control :
             {static_cast<QAbstractButton*>(window->chkDifferencesOnly()),
              static_cast<QAbstractButton*>(window->cmdCopy()),
              window->findChild<QAbstractButton*>(QStringLiteral("cmdClose"))}) {
            QVERIFY(control != nullptr);
            const QChar key = AccessKeyOf(control->text());
            // A control fails here when its caption has no access key or repeats that of an
            // earlier control.
            QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(control->text()));
            keys.insert(key);
        }
        checked = true;
    }));
    QVERIFY(checked);
    // A comparison that works shows its result in the window and sends no message through the
    // host.
    QCOMPARE(host_.messages.size(), messagesBefore);
}

// Each case must keep the window closed and give just one message. The expected text is searched
// for inside the message, so it may be a whole sentence with the path or a telling part of it.
void CompareTest::filesThatCannotBeComparedAreNamed() {
    const std::string notDnl = (dir_ / "notes.dnl").string();
    testsupport::WriteBytes(notDnl, "Parameters of the conveyor\r\n");
    const struct {
        std::filesystem::path file;
        QString message;
    } cases[] = {
        {kSamples / "dnl/refused-empty.dnl",
         QString::fromStdString((kSamples / "dnl/refused-empty.dnl").string()) +
             " is empty: there is nothing to compare."},
        {notDnl,
         QString::fromStdString(notDnl) + ", line 1: this is not a line of a DNL parameter file."},
        {kSamples / "dnl/refused-not-korvel3.dnl", "a file of a KORVEL 4 drive"},
        {dir_ / "missing.dnl", "Cannot open"},
    };
    for (const auto& c : cases) {
        const std::size_t before = host_.messages.size();
        // The callback is empty because no window may open; CompareWith() returning true would
        // fail the test.
        QVERIFY(!CompareWith(c.file, [](frmCompare*) {}));
        QCOMPARE(host_.messages.size(), before + 1);
        const QString shown = QString::fromStdString(host_.messages.back().text);
        QVERIFY2(shown.contains(c.message), qPrintable(shown));
    }
}

void CompareTest::targetSetAgainstItsSavedFile() {
    Workflow& workflow = desktop_->workflow();
    // After the conversion the command compares the target set, no longer the source file.
    QVERIFY(workflow.Convert());
    const std::filesystem::path saved = dir_ / "converted.dnl";
    QVERIFY(workflow.SaveTo(saved.string()));
    std::string bytes = testsupport::ReadBytes(saved);
    const std::size_t at = bytes.find("1060|001|00|");
    QVERIFY(at != std::string::npos);
    // The key found is 12 characters long, so the value field starts at at + 12. Its 16 characters
    // are replaced by another 16, eleven blanks and 99.00, which keeps the rest of the line in its
    // place and makes this the one difference in the file.
    bytes.replace(at + 12, 16, "           99.00");
    testsupport::WriteBytes(saved, bytes);

    bool checked = false;
    QVERIFY(CompareWith(saved, [&checked](frmCompare* window) {
        // One changed and 245 equal parameters make up the 246 of the target set; the saved header
        // agrees in full.
        QCOMPARE(window->StatusLine()->currentMessage(),
                 QStringLiteral("1 changed, 0 only here, 0 only there, 245 equal; header lines "
                                "that differ: 0"));
        QTableWidget* table = window->lvwCompare();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1060.1"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("JOG ramp-up time: Drive data set 1"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("99.00"));
        checked = true;
    }));
    QVERIFY(checked);
    // The generation-3 file is not compared with the generation-4 target set.
    const std::size_t before = host_.messages.size();
    QVERIFY(!CompareWith(kSamples / "dnl/conveyor-line4.dnl", [](frmCompare*) {}));
    QCOMPARE(host_.messages.size(), before + 1);
    QVERIFY(QString::fromStdString(host_.messages.back().text)
                .contains("Files of different drive generations are not compared"));
}

void CompareTest::folderAndFileNamesWithUmlauts() {
    // Engineers name plants and drives in their language; on Windows such names must not pass
    // through the system's 8-bit code page on their way to the files.
    const std::filesystem::path folder = dir_.Path() / u8"Pr\u00fcfstand \u00dc";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kSamples / "dnl/conveyor.dnl", folder / u8"F\u00f6rderband 3.dnl");
    std::filesystem::copy_file(kSamples / "dnl/conveyor-line4.dnl",
                               folder / u8"F\u00f6rderband 4.dnl");
    Workflow& workflow = desktop_->workflow();
    // PathText() is used for the names, as path::string() would convert them to the system's code
    // page on Windows.
    QVERIFY(workflow.OpenFile(PathText(folder / u8"F\u00f6rderband 3.dnl")));
    // The name beside the source, or in the folder of an earlier save of this window.
    const QFileInfo proposed(QString::fromStdString(workflow.ProposedTargetFile()));
    QCOMPARE(proposed.fileName(), QStringLiteral("F\u00f6rderband 3_kr4.dnl"));
    QVERIFY2(proposed.absoluteDir().exists(), qPrintable(proposed.absolutePath()));
    bool checked = false;
    // Both files are copies of those in sourceFileAgainstTheSecondConveyor(), so the counts must
    // be the same and the names alone differ.
    QVERIFY(CompareWith(folder / u8"F\u00f6rderband 4.dnl", [&checked](frmCompare* window) {
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Compare F\u00f6rderband 3.dnl with F\u00f6rderband 4.dnl"));
        QCOMPARE(window->StatusLine()->currentMessage(),
                 QStringLiteral("4 changed, 0 only here, 0 only there, 79 equal; header lines "
                                "that differ: 2"));
        checked = true;
    }));
    QVERIFY(checked);
}

// The test class is declared in a source file, so the code that moc generates for it has to be
// included at the end, after the class is complete.
QTEST_MAIN(CompareTest)
#include "tst_Compare.moc"

// What the main window tells about its state: the status bar with the file names, the
// counts of the target parameters by state and "Saved to …"; the save dialog's proposed name
// and the extension it adds; the log in a window of the program where the desktop has no
// program for it.

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

#include "app/Review.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/ParameterSet.h"
#include "model/ValueFormat.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/ElidedLabel.h"
#include "ui/MainStatusBar.h"
#include "ui/QtHost.h"
#include "ui/TargetGridModel.h"
#include "ui/frmLogView.h"
#include "ui/frmParamorph.h"
#include "ui/frmSelectEnumValues.h"

using namespace paramorph;

class StatusBarTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filesAndCountsFollowTheWork();
    void saveDialogProposesNameAndAddsExtension_data();
    void saveDialogProposesNameAndAddsExtension();
    void logShownInAWindowOfTheProgram();
    void logWindowByKeysAndFind();
    void unreadableLogNamesTheFile();

private:
    frmParamorph& Window() const { return session_->desktop->Window(); }
    Workflow& workflow() const { return session_->desktop->workflow(); }

    std::unique_ptr<uitest::Installation> installation_;
    std::unique_ptr<uitest::Session> session_;
};

void StatusBarTest::init() {
    installation_ =
        std::make_unique<uitest::Installation>(uitest::Installation::Tool::Tessaro, "english");
    session_ = std::make_unique<uitest::Session>(*installation_);
    QVERIFY(session_->desktop->Start());
}

void StatusBarTest::cleanup() {
    session_.reset();
    installation_.reset();
}

void StatusBarTest::filesAndCountsFollowTheWork() {
    frmParamorph& window = Window();
    QVERIFY(window.statusBar() != nullptr);
    QVERIFY(!window.Status().SourceField()->isVisibleTo(&window));
    QVERIFY(!window.Status().CountsField()->isVisibleTo(&window));

    QVERIFY(workflow().OpenFile(installation_->SourceFile().string()));
    QCOMPARE(window.Status().SourceField()->FullText(), QStringLiteral("Source: pump.dnl"));
    QCOMPARE(
        window.Status().SourceField()->toolTip(),
        QDir::toNativeSeparators(QString::fromStdString(installation_->SourceFile().string())));
    QVERIFY(!window.Status().CountsField()->isVisibleTo(&window));

    QVERIFY(workflow().Convert());
    QCOMPARE(window.Status().TargetField()->FullText(), QStringLiteral("Target: (not saved)"));
    // The counts add up to the target set and match the records' states; "waiting" are the
    // records the check before saving counts as waiting (status "not converted", or converted
    // to an empty value).
    MainStatusBar::StatusCounts counts = window.Status().CountStates();
    const auto waitingInCheck = [this] {
        int waiting = 0;
        for (const Problem& problem : FindProblems(*workflow().ColKR4())) {
            if (problem.reason == ProblemReason::NotConverted ||
                problem.reason == ProblemReason::BadSourceValue)
                ++waiting;
        }
        return waiting;
    };
    int expectedReadOnly = 0;
    int total = 0;
    for (const CParameterKR4& record : *workflow().ColKR4()) {
        ++total;
        if (record.ReadOnly()) ++expectedReadOnly;
    }
    const int expectedWaiting = waitingInCheck();
    QCOMPARE(counts.converted + counts.waiting + counts.entered + counts.defaults + counts.readOnly,
             total);
    QCOMPARE(counts.waiting, expectedWaiting);
    QCOMPARE(counts.readOnly, expectedReadOnly);
    QVERIFY(counts.waiting > 0);
    // A rule that converted to an empty value converted nothing: the record waits.
    {
        CParameterKR4* converted = nullptr;
        for (CParameterKR4& record : *workflow().ColKR4()) {
            if (!record.ReadOnly() && record.loginfo().ParType() == ParTypeConverted &&
                record.DataType() != FormatNone && !record.SValue().empty()) {
                converted = &record;
                break;
            }
        }
        QVERIFY(converted != nullptr);
        const CParameterKR4::ValueState before = converted->CaptureValueState();
        converted->SetSValue("");
        const MainStatusBar::StatusCounts emptied = window.Status().CountStates();
        QCOMPARE(emptied.waiting, counts.waiting + 1);
        QCOMPARE(emptied.converted, counts.converted - 1);
        QCOMPARE(emptied.waiting, waitingInCheck());
        converted->RestoreValueState(before);
        QCOMPARE(window.Status().CountStates().waiting, counts.waiting);
    }
    QCOMPARE(counts.entered, 0);
    QCOMPARE(window.Status().CountsField()->text(),
             QStringLiteral("Converted: %1  Waiting: %2  Entered: 0  Defaults: 0  Read-only: %3")
                 .arg(counts.converted)
                 .arg(counts.waiting)
                 .arg(counts.readOnly));

    // An edit moves one parameter to "entered".
    CParameterKR4* record = workflow().ColKR4()->Find("5.0");
    TargetGridModel* model = window.TargetModel();
    window.TDBGridKR4()->setCurrentIndex(model->index(model->RowOf(record), 3));
    const int convertedBefore = counts.converted;
    QCOMPARE(record->loginfo().ParType(), ParTypeConverted);
    uitest::OnNextModal([](QWidget* dialog) {
        auto* editor = qobject_cast<frmSelectEnumValues*>(dialog);
        QTest::keyClick(editor->lvwEnumValues(), Qt::Key_Down);
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
    });
    window.TDBGridKR4_ButtonClick();
    counts = window.Status().CountStates();
    QCOMPARE(counts.entered, 1);
    QCOMPARE(counts.converted, convertedBefore - 1);
    QVERIFY(window.Status().CountsField()->text().contains(QStringLiteral("Entered: 1")));

    // Accept defaults: what waited for the user has its default now; a value that a rule left
    // empty still waits, as the check before saving says.
    const int waiting = counts.waiting;
    QVERIFY(workflow().AcceptDefaults());
    counts = window.Status().CountStates();
    QCOMPARE(counts.waiting, waitingInCheck());
    QCOMPARE(counts.defaults + counts.waiting, waiting);
    QCOMPARE(counts.entered, 1);

    // Saved: the target's name and the message.
    const std::filesystem::path target = installation_->Root() / "work/pump_new.dnl";
    session_->host.saveAnswers = {target.string()};
    window.mnuStoreAt_Click();
    QVERIFY(std::filesystem::exists(target));
    QCOMPARE(window.Status().TargetField()->FullText(), QStringLiteral("Target: pump_new.dnl"));
    QCOMPARE(window.Status().Message(),
             QStringLiteral("Saved to ") +
                 QDir::toNativeSeparators(QString::fromStdString(target.string())));
    // A narrow window: the message gives way to the fields and shows its start and its end
    // (the file name) around a "…", the whole text in its tooltip; it never runs under them.
    window.show();
    window.resize(1000, window.height());
    QApplication::processEvents();
    auto* message = window.findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
    QVERIFY(message != nullptr);
    QVERIFY2(message->text().contains(QStringLiteral("\u2026")), qPrintable(message->text()));
    QVERIFY(message->text().startsWith(QStringLiteral("Sav")));
    QVERIFY(message->text().endsWith(QStringLiteral(".dnl")));
    QCOMPARE(message->toolTip(), window.Status().Message());
    QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) <= message->width());
    for (QLabel* field : {window.Status().SourceField(), window.Status().TargetField()})
        QVERIFY(message->geometry().right() < field->geometry().left());
    // Narrower still: the file names give way too ("…", the path in the tooltip), and the
    // counts stay whole inside the bar.
    int tight = 60;  // the grip and the spacing between the fields
    for (QWidget* field :
         window.statusBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (field->isVisible()) tight += field->minimumSizeHint().width();
    window.resize(tight, window.height());
    QApplication::processEvents();
    QLabel* countsField = window.Status().CountsField();
    QVERIFY(countsField->geometry().right() <= window.statusBar()->width());
    QVERIFY(countsField->width() >= countsField->sizeHint().width());
    QVERIFY(window.Status().TargetField()->IsElided());
    QVERIFY(window.Status().TargetField()->toolTip().endsWith(QStringLiteral("pump_new.dnl")));
    // Wide enough again: the whole text, no tooltip.
    window.resize(1800, window.height());
    QApplication::processEvents();
    QCOMPARE(message->text(), window.Status().Message());
    QVERIFY(message->toolTip().isEmpty());
    // The save dialog started with the proposed name beside the source file.
    QCOMPARE(QString::fromStdString(session_->host.saveQuestions.back().initialName),
             QDir::toNativeSeparators(
                 QString::fromStdString((installation_->Root() / "work/pump_kr4.dnl").string())));

    // Deleting the target parameters clears the counts.
    workflow().DeleteTargetParameters();
    QVERIFY(!window.Status().CountsField()->isVisibleTo(&window));
    QVERIFY(window.Status().Message().isEmpty());
}

void StatusBarTest::saveDialogProposesNameAndAddsExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("proposed name") << QString() << "pump_kr4.dnl";
    QTest::newRow("name without extension") << "mine"
                                            << "mine.dnl";
    QTest::newRow("name with extension") << "other.dnl"
                                         << "other.dnl";
}

void StatusBarTest::saveDialogProposesNameAndAddsExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QtHost host;
    QString proposed;
    QString startFolder;
    uitest::OnNextModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog != nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        proposed = name->text();
        startFolder = dialog->directory().absolutePath();
        if (!typed.isEmpty()) name->setText(typed);
        static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept
    });
    const std::string path = host.GetSaveFileName("KR4 (*.dnl)|*.dnl|*.*|*.*",
                                                  (dir.Path() / "pump_kr4.dnl").string(), {});
    QCOMPARE(proposed, QStringLiteral("pump_kr4.dnl"));
    QCOMPARE(QDir(startFolder).canonicalPath(), QDir(folder).canonicalPath());
    QCOMPARE(QFileInfo(QString::fromStdString(path)).fileName(), saved);
    // The chosen path comes back with the system's separator, as the log and messages show it.
    QCOMPARE(QString::fromStdString(path), QDir::toNativeSeparators(QString::fromStdString(path)));
    QCOMPARE(QDir(QFileInfo(QString::fromStdString(path)).absolutePath()).canonicalPath(),
             QDir(folder).canonicalPath());
}

void StatusBarTest::logShownInAWindowOfTheProgram() {
    testsupport::TempDir dir;
    const std::filesystem::path log = dir.Path() / "pump_kr4.txt";
    // A log line in the Windows code page: "Drehzahl" and a degree sign (0xB0).
    std::ofstream(log, std::ios::binary) << "P0001.0  C :  1\r\nTemperatur 40 \xB0"
                                            "C\r\n";
    QtHost host;
    host.SetLogWindowOnly(true);
    QString text;
    bool readOnly = false;
    uitest::OnNextModal([&](QWidget* widget) {
        auto* view = qobject_cast<frmLogView*>(widget);
        QVERIFY(view != nullptr);
        text = view->txtLog()->toPlainText();
        readOnly = view->txtLog()->isReadOnly();
        QTest::keyClick(view->txtLog(), Qt::Key_Escape);
    });
    host.OpenLog(log.string());
    QCOMPARE(text, QStringLiteral("P0001.0  C :  1\nTemperatur 40 °C\n"));
    QVERIFY(readOnly);
}

// A long log: Ctrl+End and Ctrl+Home move through it; Ctrl+F, a text and Enter select its next
// match, F3 and Shift+F3 go on either way round the ends; a text not in the log says so.
void StatusBarTest::logWindowByKeysAndFind() {
    testsupport::TempDir dir;
    const std::filesystem::path log = dir.Path() / "big.log";
    {
        std::ofstream out(log, std::ios::binary);
        for (int i = 0; i < 30000; ++i) out << "P" << 1000 + i << ".0  C :  " << i << "\r\n";
        out << "Attention: last line\r\n";
    }
    uitest::BindTexts(1033);
    frmLogView view(QString::fromStdString(log.string()));
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QPlainTextEdit* text = view.txtLog();
    QVERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(text->textCursor().atEnd());
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(text->textCursor().atStart());

    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(view.txtFind()->hasFocus());
    QTest::keyClicks(view.txtFind(), QStringLiteral("P1002.0"));
    QTest::keyClick(view.txtFind(), Qt::Key_Return);
    QVERIFY(view.isVisible());  // Enter found, and did not close the window
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("P1002.0"));
    QCOMPARE(text->textCursor().blockNumber(), 2);

    view.txtFind()->setText(QStringLiteral("Attention"));
    QTest::keyClick(view.txtFind(), Qt::Key_F3);
    QCOMPARE(text->textCursor().blockNumber(), 30000);
    QTest::keyClick(view.txtFind(), Qt::Key_F3);  // round the end: the only match again
    QCOMPARE(text->textCursor().blockNumber(), 30000);
    view.txtFind()->setText(QStringLiteral("C :  29999"));
    QTest::keyClick(view.txtFind(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(text->textCursor().blockNumber(), 29999);
    QVERIFY(view.lblFindResult()->text().isEmpty());

    view.txtFind()->setText(QStringLiteral("no such text"));
    QTest::keyClick(view.txtFind(), Qt::Key_Return);
    QCOMPARE(view.lblFindResult()->text(), QStringLiteral("Nothing found for \"no such text\"."));
    QCOMPARE(text->textCursor().blockNumber(), 29999);  // the cursor stays where it was
}

void StatusBarTest::unreadableLogNamesTheFile() {
    testsupport::TempDir dir;
    const QString missing = QString::fromStdString((dir.Path() / "gone.txt").string());
    uitest::BindTexts(1033);
    frmLogView view(missing);
    QVERIFY(!view.Loaded());
    QVERIFY(view.txtLog()->toPlainText().contains(QDir::toNativeSeparators(missing)));
}

QTEST_MAIN(StatusBarTest)
#include "tst_StatusBar.moc"

// The numeric editor, the language, drive information, about and readme dialogs, the start
// picture and the Qt host's filter conversion, each on its own.
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "app/MessageTable.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/ValueFormat.h"
#include "support/TempDir.h"
#include "ui/AccessKeys.h"
#include "ui/Picture.h"
#include "ui/QtHost.h"
#include "ui/ValueReceiver.h"
#include "ui/frmDriveInfo.h"
#include "ui/frmInfo.h"
#include "ui/frmInputValue.h"
#include "ui/frmReadMe.h"
#include "ui/frmSelectLanguage.h"

using namespace paramorph;

namespace {

// Takes the place of the grid and records each value a dialog hands back. The pointer tells which
// record came; the text is copied at that moment, because the record may change later. Both lists
// grow together, so their sizes count the calls.
class RecordingReceiver : public ValueReceiver {
public:
    void PutValueToKR4x(CParameterKR4& objPar) override {
        received.push_back(&objPar);
        texts.push_back(objPar.SValue());
    }
    std::vector<CParameterKR4*> received;
    std::vector<std::string> texts;
};

// A float parameter with two decimals and limits 0 to 100, value 10.00.
std::unique_ptr<CParameterKR4> FloatRecord(bool indexed = false) {
    auto record = std::make_unique<CParameterKR4>();
    // Index 1 in the indexed form gives the title P1120.1; in the plain form the title is P1120
    // without an index.
    record->SetIdentity(1120, indexed ? 1 : 0);
    record->SetIsIndexed(indexed);
    record->SetText("Ramp-up time");
    record->SetDimension("s");
    record->SetNoOfDecimalDigits(2);
    record->SetDataType2(8);
    record->SetLowerLimit(ParValue::Float64(0));
    record->SetUpperLimit(ParValue::Float64(100));
    record->SetSDefault("10.00");
    record->SetValue(ParValue::Float64(10));
    // Starts as converted, so that a test can see whether the dialog has changed the status to
    // user input.
    record->loginfo().SetParType(ParTypeConverted);
    return record;
}

// Takes the expected text from the message table the dialogs are bound to, so a reworded message
// does not break the tests; a dialog using the wrong number still does.
QString Message(int languageId, int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", languageId, n));
}

}  // namespace

class tst_Dialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and sets the captions back to English, so a test may bind another
    // language without undoing it.
    void init() { uitest::BindTexts(LanguageEnglish); }
    void inputValueShowsRecordAndCaptions();
    void inputValueRefusalsKeepTheRecord_data();
    void inputValueRefusalsKeepTheRecord();
    void inputValueAcceptThenCancelKeepsTheValue();
    void inputValueEmptyTextFollowsTheRecord();
    void inputValueRoundsToTheDecimalsOfEveryFormat_data();
    void inputValueRoundsToTheDecimalsOfEveryFormat();
    void selectLanguagePreselectsAndApplies();
    void selectLanguageCancelChangesNothing();
    void driveInfoEntries();
    void aboutBoxVersionText();
    void readmeMissingAndPresent();
    void pictureKeepsProportionAndHidesLabelWhenNarrow();
    void qtHostFilters_data();
    void qtHostFilters();
    void qtHostMessageBoxes();
    void qtHostBusyPointerNests();
};

void tst_Dialogs::inputValueShowsRecordAndCaptions() {
    // Bound before the dialog is built, so that its captions come from the German table.
    uitest::BindTexts(LanguageGerman);
    auto record = FloatRecord(true);
    RecordingReceiver receiver;
    frmInputValue dialog(&receiver);
    dialog.ShowValues(record.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("P1120.1  Ramp-up time"));
    QCOMPARE(dialog.lblCurrentValue()->text(), QStringLiteral("10.00"));
    QCOMPARE(dialog.txtNewValue()->text(), QStringLiteral("10.00"));
    // The whole value is selected, so the first key typed replaces it.
    QCOMPARE(dialog.txtNewValue()->selectedText(), QStringLiteral("10.00"));
    // The limits were set as the numbers 0 and 100; the dialog writes them with the record's two
    // decimals, like the value.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblLowerLimit"))->text(),
             QStringLiteral("0.00"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblUpperLimit"))->text(),
             QStringLiteral("100.00"));
    for (const char* unit : {"lblDimension1", "lblDimension2", "lblDimension3", "lblDimension4"})
        QCOMPARE(dialog.findChild<QLabel*>(QString::fromLatin1(unit))->text(), QStringLiteral("s"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblCurrentValueText"))->text(),
             QStringLiteral("Aktueller Wert"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblUpperLimitText"))->text(),
             QStringLiteral("Oberer Grenzwert"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("fraFault"))->title(),
             QStringLiteral("Fehlerursache"));
    QCOMPARE(dialog.cmdAccept()->text(), QStringLiteral("Übernehmen"));
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Abbrechen"));
    QVERIFY(dialog.cmdAccept()->isEnabled());
    QCOMPARE(dialog.lblFaultText()->text(), QString());

    auto plain = FloatRecord(false);
    // The same dialog is given a second record and has to renew its title.
    dialog.ShowValues(plain.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("P1120  Ramp-up time"));
}

// The limits are 0 and 100. The typed 100.01 is above by the smallest step two decimals can show.
void tst_Dialogs::inputValueRefusalsKeepTheRecord_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fault");
    QTest::newRow("not a number") << QStringLiteral("12x") << QStringLiteral("Invalid input");
    QTest::newRow("below") << QStringLiteral("-1") << QStringLiteral("Value < Min");
    QTest::newRow("above") << QStringLiteral("100.01") << QStringLiteral("Value > Max");
}

void tst_Dialogs::inputValueRefusalsKeepTheRecord() {
    QFETCH(QString, typed);
    QFETCH(QString, fault);
    auto record = FloatRecord();
    RecordingReceiver receiver;
    frmInputValue dialog(&receiver);
    dialog.ShowValues(record.get());
    dialog.show();
    // OK and Accept must refuse alike, and OK must not close the dialog over a refused value. The
    // text is set anew for each button, so the second round does not depend on what the first left
    // in the field.
    for (QPushButton* button : {dialog.cmdOk(), dialog.cmdAccept()}) {
        dialog.txtNewValue()->setText(typed);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.lblFaultText()->text(), fault);
        // A refusal leaves no trace in the record: its text and status stay, and the receiver is
        // not called.
        QCOMPARE(record->SValue(), std::string("10.00"));
        QCOMPARE(record->loginfo().ParType(), ParTypeConverted);
        QVERIFY(receiver.received.empty());
    }
    // The next try clears the fault first; a good value closes the dialog with OK.
    dialog.txtNewValue()->setText(QStringLiteral(" 100 "));
    // Blanks around the number are accepted, and the upper limit itself is still allowed: 100 is
    // stored as 100.00.
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.lblFaultText()->text(), QString());
    QCOMPARE(record->SValue(), std::string("100.00"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    // One entry after three clicks: the two refused tries reached the receiver not at all, the
    // good one once.
    QCOMPARE(receiver.received, std::vector<CParameterKR4*>{record.get()});
}

void tst_Dialogs::inputValueAcceptThenCancelKeepsTheValue() {
    auto record = FloatRecord();
    RecordingReceiver receiver;
    frmInputValue dialog(&receiver);
    dialog.ShowValues(record.get());
    dialog.show();
    // More decimals than the format has: the first Accept only shows the rounded value (and
    // says so); the second takes it.
    const std::string before = record->SValue();
    dialog.txtNewValue()->setText(QStringLiteral("12.345678"));
    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // 12.345678 rounds to 12.35 at two decimals. The field shows this while the record still holds
    // 10.00, so the user sees the changed number before it counts.
    QCOMPARE(dialog.txtNewValue()->text(), QStringLiteral("12.35"));
    QCOMPARE(record->SValue(), before);
    QVERIFY(receiver.texts.empty());
    QVERIFY(!dialog.lblFaultText()->text().isEmpty());
    // The field now reads 12.35, which fits the format, so this click finds nothing to round and
    // stores the value.
    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QVERIFY(dialog.lblFaultText()->text().isEmpty());
    QCOMPARE(dialog.txtNewValue()->text(), QString::fromStdString(record->SValue()));
    QCOMPARE(dialog.lblCurrentValue()->text(), QString::fromStdString(record->SValue()));
    QCOMPARE(record->SValue(), std::string("12.35"));
    QCOMPARE(receiver.texts, std::vector<std::string>{"12.35"});
    // Accepting the same value again still counts as user input and goes back to the grid.
    record->loginfo().SetParType(ParTypeConverted);
    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.received.size(), std::size_t{2});

    dialog.txtNewValue()->setText(QStringLiteral("50"));
    // Cancel drops the 50 that was typed but not accepted. It does not take back the 12.35
    // accepted before, although the dialog's result is Rejected.
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(record->SValue(), std::string("12.35"));
    QCOMPARE(receiver.received.size(), std::size_t{2});
}

// The rounding notice knows the decimals of every decimal format, also those with 0, 6 and 7
// decimals (format codes 9 to 11), which round like the others.
void tst_Dialogs::inputValueRoundsToTheDecimalsOfEveryFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rounded");  // empty: no notice, the value is taken as typed
    // The number of decimals the format keeps, or -1 for text, which has none.
    QTest::addColumn<int>("kept");
    QTest::newRow("integer") << int(FormatInteger) << "12"
                             << "" << 0;
    // The format codes for decimals follow one another, so FormatDecimal1 + 1 keeps two. As a
    // binary number 1.005 lies slightly below its written value and plain rounding would give
    // 1.00; the expected 1.01 asks for rounding by the digits as typed.
    QTest::newRow("2 decimals") << int(FormatDecimal1 + 1) << "1.005"
                                << "1.01" << 2;
    QTest::newRow("2 decimals, fits") << int(FormatDecimal1 + 1) << "1.50"
                                      << "" << 2;
    // 7.4 becomes 7, without a decimal point left behind.
    QTest::newRow("0 decimals") << int(FormatDecimal0) << "7.4"
                                << "7" << 0;
    // The seventh decimal, 7, rounds the sixth up from 6 to 7. The next row has six decimals
    // already and so gives no notice.
    QTest::newRow("6 decimals") << int(FormatDecimal6) << "1.1234567"
                                << "1.123457" << 6;
    QTest::newRow("6 decimals, fits") << int(FormatDecimal6) << "1.123456"
                                      << "" << 6;
    // Kept are 0.1234567; the following 8 rounds the last digit up to 8.
    QTest::newRow("7 decimals") << int(FormatDecimal7) << "0.123456789"
                                << "0.1234568" << 7;
    // 1.23 in a text format is not a number to round and is taken as typed.
    QTest::newRow("text") << int(FormatText) << "1.23"
                          << "" << -1;
}

void tst_Dialogs::inputValueRoundsToTheDecimalsOfEveryFormat() {
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, rounded);
    QFETCH(int, kept);
    QCOMPARE(frmInputValue::KeptDecimals(format), kept);
    // Both functions are static, so the rounding is checked without a dialog or a record.
    const std::optional<std::string> result =
        frmInputValue::RoundedText(format, typed.toStdString());
    // No result means that the text can be taken as it stands. This differs from a result equal to
    // the typed text, which the dialog would announce as a rounding.
    if (rounded.isEmpty()) {
        QVERIFY(!result.has_value());
    } else {
        QVERIFY(result.has_value());
        QCOMPARE(QString::fromStdString(*result), rounded);
    }
}

void tst_Dialogs::inputValueEmptyTextFollowsTheRecord() {
    // Whether an empty text is a value is the record's decision; the dialog hands it over
    // unchanged and marks the status only when the record took it.
    auto record = FloatRecord();
    auto probe = FloatRecord();
    // The probe is an equal record that gets the empty text directly. It shows what a record makes
    // of it, and the expectations below follow from that, so the test holds whichever way the
    // record decides.
    probe->SetSValue("");
    RecordingReceiver receiver;
    frmInputValue dialog(&receiver);
    dialog.ShowValues(record.get());
    dialog.show();
    dialog.txtNewValue()->clear();
    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QCOMPARE(record->BadValue(), probe->BadValue());
    QCOMPARE(record->SValue(), probe->SValue());
    // A refused text must leave the status at converted; one that was taken makes it user input.
    QCOMPARE(record->loginfo().ParType(), probe->BadValue() ? ParTypeConverted : ParTypeUserInput);
    QCOMPARE(dialog.lblFaultText()->text(),
             QString::fromStdString(probe->BadValue() ? probe->FaultText() : ""));
}

void tst_Dialogs::selectLanguagePreselectsAndApplies() {
    struct Case {
        const char* current;
        int position;
    };
    // A known extension selects its own entry. An unknown one and an empty one both fall back to
    // position 1, English.
    for (const Case& c : {Case{".fra", 3}, Case{".deu", 0}, Case{".xyz", 1}, Case{"", 1}}) {
        std::vector<std::pair<std::string, int>> applied;
        // The dialog reports the choice through this callback and changes no setting itself, so
        // the test can simply collect the calls.
        frmSelectLanguage dialog(
            c.current, [&](const std::string& ext, int id) { applied.emplace_back(ext, id); });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Paramorph"));
        QCOMPARE(dialog.cboSelectLanguage()->count(), 5);
        QCOMPARE(dialog.cboSelectLanguage()->currentIndex(), c.position);
        if (c.position == 3) {
            // OK without a change applies the same language again.
            dialog.show();
            QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
            QCOMPARE(applied, (std::vector<std::pair<std::string, int>>{{".fra", 1036}}));
            QVERIFY(!dialog.isVisible());
        }
    }
    // The positions in the cases above refer to this order: .deu is 0, .fra is 3.
    const QStringList entries = {"Deutsch", "English", "Español", "Français", "Italiano"};
    std::vector<std::pair<std::string, int>> applied;
    frmSelectLanguage dialog(
        ".eng", [&](const std::string& ext, int id) { applied.emplace_back(ext, id); });
    for (int i = 0; i < 5; ++i) QCOMPARE(dialog.cboSelectLanguage()->itemText(i), entries[i]);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblSelectLanguage"))->text(),
             Message(LanguageEnglish, 440));
    dialog.cboSelectLanguage()->setCurrentIndex(4);
    // The choice is pending as soon as the entry changes, but the callback is not called until OK;
    // the list of calls below therefore has one entry.
    QCOMPARE(dialog.PendingExtension(), std::string(".ita"));
    QCOMPARE(dialog.PendingLanguageId(), LanguageItalian);
    dialog.show();
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QCOMPARE(applied, (std::vector<std::pair<std::string, int>>{{".ita", 1040}}));
    // No wait pointer may be left behind after the language was applied.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_Dialogs::selectLanguageCancelChangesNothing() {
    int applied = 0;
    frmSelectLanguage dialog(".eng", [&](const std::string&, int) { ++applied; });
    dialog.show();
    dialog.cboSelectLanguage()->setCurrentIndex(2);
    // Another entry was chosen before, so this shows that Cancel drops a pending choice and not
    // merely that nothing had changed.
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QCOMPARE(applied, 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_Dialogs::driveInfoEntries() {
    // Covers a tab after the colon, a plain line, empty lines, a lone semicolon and several tabs.
    const std::vector<std::string> header = {
        ";Device type:\tKORVEL 3", ";Drive: Pump", "", ";", ";a\tb\tc", "", ""};
    frmDriveInfo dialog(header);
    QListWidget* list = dialog.lstDriveInfo();
    // Each header line gives one entry, empty ones too, so the entry's position stays the line's
    // position. The leading semicolon is dropped and each tab becomes a blank: ";a\tb\tc" is shown
    // as "a b c", and ";" as an empty entry.
    QCOMPARE(list->count(), 7);
    const QStringList expected = {"Device type: KORVEL 3", "Drive: Pump", "", "", "a b c", "", ""};
    for (int i = 0; i < 7; ++i) QCOMPARE(list->item(i)->text(), expected[i]);
    QCOMPARE(dialog.windowTitle(), Message(LanguageEnglish, 260));
    QCOMPARE(dialog.cmdOk()->text(), QStringLiteral("OK"));
}

void tst_Dialogs::aboutBoxVersionText() {
    // One version everywhere: the build's, as paramorph-cli --version gives it ("0.1.0").
    frmInfo dialog;
    QCOMPARE(dialog.lblVersionNr()->text(), QStringLiteral(PARAMORPH_VERSION_STRING));
    // Two points mean three parts, as in 0.1.0.
    QVERIFY(QStringLiteral(PARAMORPH_VERSION_STRING).count(QLatin1Char('.')) == 2);
    QCOMPARE(dialog.lblCopyright()->text(), Message(LanguageEnglish, 282));
    QCOMPARE(dialog.windowTitle(), Message(LanguageEnglish, 280));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblParamorph"))->text(),
             QStringLiteral("Paramorph"));
}

void tst_Dialogs::readmeMissingAndPresent() {
    testsupport::TempDir folder;
    const QString path = QString::fromStdString(folder.Path().string());
    uitest::BindTexts(LanguageItalian);
    {
        // There is no readme for this language in the folder yet. The dialog opens all the same,
        // with an empty list and its caption in the bound language.
        frmReadMe dialog(path, QStringLiteral(".ita"));
        QCOMPARE(dialog.lstReadme()->count(), 0);
        QCOMPARE(dialog.cmdClose()->text(), Message(LanguageItalian, 903));
    }
    // Lines in file order, a final line end adds no empty entry, umlauts survive; a file in
    // the single-byte code page still shows.
    testsupport::WriteBytes(folder / "readme.deu", "Zeile 1\r\n\r\nÜbersicht\nEnde\r\n");
    // The literal is split after \xE9 because a hexadecimal escape takes in all hexadecimal digits
    // that follow, and the next letter is an e. A single byte E9 followed by e is not valid UTF-8,
    // so the reader has to fall back to the single-byte code page to show the accent.
    testsupport::WriteBytes(folder / "readme.fra",
                            "Ann\xE9"
                            "e\r\n");
    frmReadMe german(path, QStringLiteral(".deu"));
    // Four line ends give four entries: the blank second line counts, the end of the last line
    // adds none.
    QCOMPARE(german.lstReadme()->count(), 4);
    QCOMPARE(german.lstReadme()->item(1)->text(), QString());
    QCOMPARE(german.lstReadme()->item(2)->text(), QStringLiteral("Übersicht"));
    QCOMPARE(german.lstReadme()->item(3)->text(), QStringLiteral("Ende"));
    frmReadMe french(path, QStringLiteral(".fra"));
    QCOMPARE(french.lstReadme()->item(0)->text(), QStringLiteral("Année"));
    // The list uses the system's fixed font, whose letters all advance alike (some monospaced
    // fonts declare dual spacing, so the fixed-pitch flag is not asked).
    const QFont listFont = german.lstReadme()->font();
    QCOMPARE(listFont.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The offscreen platform on Windows has no fixed font of its own (the one it names is not
    // there, so the general font stands in); there only the choice of the font is checked.
    if (QFontInfo(listFont).family() !=
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family()) {
        // Ten narrow letters must be as wide as ten broad ones, and likewise digits and letters.
        // Measuring ten at a time makes a small difference per letter easier to notice.
        const QFontMetrics metrics(listFont);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")),
                 metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1111111111")),
                 metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    } else {
        qInfo("not checked here: the letter widths of the fixed font (the platform has none)");
    }

    // Resizing keeps the button inside the window and the list above the button.
    german.show();
    german.resize(500, 400);
    QVERIFY(german.cmdClose()->geometry().right() < german.width());
    QVERIFY(german.cmdClose()->geometry().bottom() < german.height());
    QVERIFY(german.lstReadme()->geometry().bottom() < german.cmdClose()->y());
}

void tst_Dialogs::pictureKeepsProportionAndHidesLabelWhenNarrow() {
    Picture picture;
    picture.SetCopyright(QStringLiteral("A copyright line that needs some room"));
    picture.show();
    const QSize natural = picture.Image1()->pixmap().size();
    // Height divided by width of the picture at its own size. The expected sizes are computed from
    // it, so the test does not depend on the size of the picture supplied.
    const double ratio = double(natural.height()) / natural.width();

    // Wide and low: the height decides, the box is centred horizontally.
    picture.resize(1000, 300);
    QCOMPARE(picture.Picture1()->height(), 300);
    // With a ratio of 0.75, for example, a height of 300 gives a width of 400, and the box starts
    // at (1000 - 400) / 2 = 300. The fraction is cut off, not rounded, as in the widget.
    QCOMPARE(picture.Picture1()->width(), int(300 / ratio));
    QCOMPARE(picture.Picture1()->x(), (1000 - picture.Picture1()->width()) / 2);
    QCOMPARE(picture.Image1()->size(), picture.Picture1()->size());
    QVERIFY(picture.lblCopyright()->isVisible());
    const QRect label = picture.lblCopyright()->geometry();
    const QRect image = picture.Image1()->geometry();
    QVERIFY(label.right() < image.right());
    QVERIFY(label.bottom() < image.bottom());

    // Narrow and tall: the width decides, centred vertically.
    picture.resize(200, 900);
    QCOMPARE(picture.Picture1()->width(), 200);
    // With the same example ratio a width of 200 gives a height of 150 and a top edge at (900 -
    // 150) / 2 = 375.
    QCOMPARE(picture.Picture1()->height(), int(200 * ratio));
    QCOMPARE(picture.Picture1()->y(), (900 - picture.Picture1()->height()) / 2);
    QVERIFY(!picture.lblCopyright()->isVisible());

    picture.resize(800, 600);
    // Hiding is not final: the line comes back when there is room again.
    QVERIFY(picture.lblCopyright()->isVisible());
}

void tst_Dialogs::qtHostFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // The input alternates descriptions and patterns, separated by bars. Qt wants the patterns in
    // brackets after the description and the filters separated by two semicolons. A description
    // that already names its patterns does not get them twice, and *.* becomes *, which in Qt also
    // matches names without a point.
    QTest::newRow("open") << QStringLiteral("KR3 (*.dnl)|*.dnl|*.*|*.*")
                          << QStringLiteral("KR3 (*.dnl);;*.* (*)");
    // Patterns separated by semicolons become patterns separated by blanks.
    QTest::newRow("several patterns")
        << QStringLiteral("Texts|*.txt;*.log") << QStringLiteral("Texts (*.txt *.log)");
    QTest::newRow("description without patterns")
        << QStringLiteral("KR4|*.dnl") << QStringLiteral("KR4 (*.dnl)");
    // A description without a pattern after it gives no filter.
    QTest::newRow("dangling description") << QStringLiteral("Only") << QString();
}

void tst_Dialogs::qtHostFilters() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtHost::QtFilter(filter.toStdString()), expected);
}

void tst_Dialogs::qtHostMessageBoxes() {
    QtHost host;
    // Without a program context numbered messages are German; the box has the warning
    // icon, one OK button and the program name as its title.
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QList<QAbstractButton*> buttons;
    // The handler is armed before ShowMessage(), which returns once the box is answered. What is
    // checked later is copied out here, because the box may be gone by then.
    uitest::OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        icon = box->icon();
        title = box->windowTitle();
        buttons = box->buttons();
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    host.ShowMessage(58, "x.dnl");
    // The second argument is put into the text of message 58.
    QCOMPARE(text, QStringLiteral("KORVEL 3 - Parameterdatei x.dnl ist leer!"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(title, QStringLiteral("Paramorph"));
    QCOMPARE(buttons.size(), 1);

    // The unsaved-changes question: Save, Discard and Cancel, each with a key of its own.
    {
        QMessageBox box;
        // The box is set up but not shown, so the buttons can be looked at without a handler to
        // answer it. They are found by object name, which does not depend on the language.
        QtHost::SetUpUnsavedChangesBox(box, host);
        QSet<QChar> keys;
        for (const char* name : {"cmdSave", "cmdDiscard", "cmdCancel"}) {
            auto* button = box.findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY2(button != nullptr, name);
            const QChar key = AccessKeyOf(button->text());
            // A missing access key or one already used by another of the three buttons fails here.
            QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(button->text()));
            keys.insert(key);
        }
    }

    // The retry question offers OK and Cancel and reports the answer.
    for (const bool ok : {true, false}) {
        // A handler serves one box, so it is armed again for each of the two questions.
        uitest::OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->standardButtons(),
                     QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
            box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        // OK gives true and Cancel gives false, which is just the value of the loop variable.
        QCOMPARE(host.AskRetry("Put a floppy disk in the drive and close the door."), ok);
    }
}

// Calls are counted: after two BeginBusy() the first EndBusy() must leave the wait pointer in
// place, so that an inner step that finishes does not end the busy state of the outer one. The
// second EndBusy() removes it.
void tst_Dialogs::qtHostBusyPointerNests() {
    QtHost host;
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    host.BeginBusy();
    host.BeginBusy();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.EndBusy();
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    host.EndBusy();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// The application object is created before the test object, which the widgets, fonts and pointer
// checks above need.
QTEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"

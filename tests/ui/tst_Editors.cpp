// The value editors opened over target records built in memory: enumeration selector,
// bit-field editor, connector selector and binector selector.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MessageTable.h"
#include "description/SourceList.h"
#include "description/TargetDescription.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/EnumTextSource.h"
#include "model/ParameterSet.h"
#include "support/UiFixture.h"
#include "ui/ValueReceiver.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"

using namespace paramorph;
using uitest::ClickRow;
using uitest::ColumnTexts;
using uitest::DoubleClickRow;
using uitest::RowWithText;
using uitest::SelectedRows;

namespace {

// Value texts in 34-byte slots as the target language text file holds them: 32-character
// fields padded with blanks.
class FakeValueTexts : public EnumTextSource {
public:
    // Puts the texts into consecutive slots from `first` on; returns `first`.
    std::int32_t PutSlots(std::int32_t first, const std::vector<std::string>& texts) {
        // Each text takes one slot, so the address grows by 34 per text: five texts from 1001 lie
        // at 1001, 1035, 1069, 1103 and 1137. An empty text still uses up a slot, which keeps the
        // text of value n at first + 34 * n.
        std::int64_t position = first;
        for (const std::string& text : texts) {
            std::string field = text;
            // Resizing pads a short text with blanks and cuts one longer than 32 characters. An
            // empty text and one made of blanks therefore become the same field, which
            // enumOffersOnlyNumbersWithText relies on.
            field.resize(32, ' ');
            // A slot that is already filled is overwritten. Two enumeration records made from one
            // source both start at 1001, so they must have the same texts, as the two records in
            // enumWaitingValueOffersItsDefault do.
            fields_[position] = field;
            position += 34;
        }
        return first;
    }
    // The file number is ignored and the position must be the exact start of a filled slot. With a
    // slot at 5001, position 5002 fails just like an address far away;
    // bitsWithoutTextsStoreNothing uses this to make the texts unreadable.
    ReadResult ReadTextField(std::int16_t, std::int64_t position, std::string& field) override {
        const auto it = fields_.find(position);
        if (it == fields_.end()) return ReadResult::Failed;
        field = it->second;
        return ReadResult::Ok;
    }
    // Reopening yields no file number, so a failed read cannot be cured by a second attempt on a
    // new file.
    std::optional<std::int16_t> ReopenTargetTextFile() override { return std::nullopt; }
    void CloseTextFile(std::int16_t) override {}

private:
    // Keyed by the slot's start position; the value is the field already padded to 32 characters.
    std::map<std::int64_t, std::string> fields_;
};

// Remembers every record handed back and its value text at that moment.
class RecordingReceiver : public ValueReceiver {
public:
    void PutValueToKR4x(CParameterKR4& objPar) override {
        // The text is copied at the moment of the call, so later changes to the record do not
        // alter the entry. The pointer is only an address for comparison: it does not own the
        // record and must not be followed once the record is gone.
        calls.emplace_back(&objPar, objPar.SValue());
    }
    // Kept in call order, so the tests can check the number of calls as well as what the last one
    // carried.
    std::vector<std::pair<CParameterKR4*, std::string>> calls;
};

std::unique_ptr<CParameterKR4> MakeRecord(std::int32_t number, std::int32_t index,
                                          std::string name) {
    // The record lives on the heap, so its address stays the same when the unique_ptr is moved.
    // The tests compare such addresses, and SourceFixture::Add depends on them too.
    auto record = std::make_unique<CParameterKR4>();
    record->SetIdentity(number, index);
    record->SetText(std::move(name));
    return record;
}

// An enumeration parameter whose value texts are `texts` (value 0, 1, ...).
std::unique_ptr<CParameterKR4> MakeEnumeration(FakeValueTexts& texts, std::int32_t number,
                                               const std::vector<std::string>& valueTexts,
                                               ParValue value,
                                               ParValue lowerLimit = ParValue::Int32(0)) {
    auto record = MakeRecord(number, 0, "Betriebsart");
    record->SetDataType2(6);
    record->SetParType2(1);
    record->SetEnumTextSource(&texts);
    record->SetFileNrParText(1);
    // PutSlots fills the slots and hands back the first address, so storing the texts and pointing
    // the record at them happen in one step and cannot drift apart.
    record->SetPtrFirstEnumText(texts.PutSlots(1001, valueTexts));
    // The count includes texts that are empty or blank. It is the number of slots to read, not the
    // number of rows the selector ends up showing.
    record->SetNumberOfEnumLines(static_cast<std::int32_t>(valueTexts.size()));
    record->SetLowerLimit(std::move(lowerLimit));
    // Values count from 0, so the upper limit is one less than the number of texts: four texts
    // give 3. An empty list would give -1.
    record->SetUpperLimit(ParValue::Int32(static_cast<std::int32_t>(valueTexts.size()) - 1));
    record->SetValue(std::move(value));
    // The status is set after the value, so a record starts as converted whatever storing the
    // value did to it. A later ParTypeUserInput can then only come from what the test did with the
    // dialog.
    record->loginfo().SetParType(ParTypeConverted);
    return record;
}

// A bit field with one pair of state texts per described bit ("off<b>", "on<b>").
std::unique_ptr<CParameterKR4> MakeBitField(FakeValueTexts& texts, std::int32_t number,
                                            int describedBits, std::int32_t value,
                                            std::int32_t firstSlot = 5001) {
    auto record = MakeRecord(number, 0, "Steuerwort");
    record->SetDataType2(35);
    record->SetParType2(2);
    std::vector<std::string> stateTexts;
    // The two texts of a bit are neighbours, state 0 first. Bit b therefore has its texts at
    // firstSlot + 68 * b and 34 further on: from 5001, "off1" lies at 5069 and "on1" at 5103.
    for (int bit = 0; bit < describedBits; ++bit) {
        stateTexts.push_back("off" + std::to_string(bit));
        stateTexts.push_back("on" + std::to_string(bit));
    }
    record->SetEnumTextSource(&texts);
    record->SetFileNrParText(1);
    record->SetPtrFirstEnumText(texts.PutSlots(firstSlot, stateTexts));
    // Lines are counted per text, not per bit, so three described bits give six lines.
    record->SetNumberOfEnumLines(2 * describedBits);
    // The value goes in as a number, but SValue() gives sixteen binary digits: 5 reads back as
    // "0000000000000101". It may have bits set above the described ones, which
    // bitsAboveDescribedBitsLostOnOk uses.
    record->SetValue(ParValue::Int32(value));
    record->loginfo().SetParType(ParTypeConverted);
    return record;
}

bool ShowAndWait(QDialog& dialog) {
    // The dialog is shown with show() and not exec(), so control comes back to the test, which can
    // then click and type. The wait matters because simulated mouse events need a window that is
    // laid out and on screen. On a timeout the result is false, which the callers turn into a
    // failure with QVERIFY.
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

// The connector / binector sources as the target load builds them from a set.
struct SourceFixture {
    // Holds the records while the tests run. Records go in first through the Add methods, then
    // Build() derives both source lists from what the set contains at that time.
    ColKR4Set set;
    SourceList connectors;
    SourceList binectors;
    // The bit-field records are given the address of this member, so the fixture has to stay where
    // it is for as long as its records are read.
    FakeValueTexts texts;

    CParameterKR4& Add(std::unique_ptr<CParameterKR4> record) {
        // The reference is taken before the move, because `record` is null afterwards. It stays
        // good because only ownership passes to the set; the object itself does not change its
        // address.
        CParameterKR4& added = *record;
        set.Add(std::move(record));
        return added;
    }
    // An indexed connector output with index elements `indices` (index 0 always) and
    // indexCount `count`.
    void AddConnectorOutput(std::int32_t number, const std::string& name, std::int32_t count,
                            const std::vector<std::int32_t>& indices) {
        for (std::int32_t index : indices) {
            auto record = MakeRecord(number, index, name);
            record->SetIsConnectorOut(true);
            // A count of 1 means a plain parameter: output 30 is added with count 1 and index 0
            // and is not marked as indexed.
            record->SetIsIndexed(count > 1);
            // Only element 0 carries the count; the other elements get 0. The count may be larger
            // than the number of elements added, as for output 40, which has count 4 but only the
            // elements 0, 1 and 3.
            record->SetIndexCount(index == 0 ? count : 0);
            // Number and index are both in the text, so a row taken from the wrong output or the
            // wrong element shows up in a comparison: element 2 of output 21 is "Idx21.2".
            record->SetIndexText("Idx" + std::to_string(number) + "." + std::to_string(index));
            Add(std::move(record));
        }
    }
    void AddBinectorOutput(std::int32_t number, const std::string& name, int describedBits,
                           std::int32_t firstSlot) {
        // With no described bits the record gets neither a text source nor a text address, and
        // firstSlot is not used. With described bits, the caller has to choose a range of slots no
        // other output uses, since the outputs of a fixture share one text store.
        auto record = describedBits > 0 ? MakeBitField(texts, number, describedBits, 0, firstSlot)
                                        : MakeRecord(number, 0, name);
        // MakeBitField gives its own fixed name, so the wanted name has to be set again here.
        record->SetText(name);
        record->SetIsBinectorOut(true);
        Add(std::move(record));
    }
    void Build() {
        // Called once, after the last record has been added. Both lists are built from the same
        // set, each from the outputs of its kind.
        TargetDescription::BuildConnectorSources(set, connectors);
        TargetDescription::BuildBinectorSources(set, binectors);
    }
};

// A connector or binector input (value format text) with the given value.
std::unique_ptr<CParameterKR4> MakeInput(std::int32_t number, bool connector,
                                         const std::string& value, std::int32_t dataType2 = 7) {
    auto record = MakeRecord(number, 0, connector ? "Sollwertquelle" : "EIN-Quelle");
    // The format is set before the text goes in, because it decides which texts the record takes:
    // the default takes "21:2", while the 3 used in connectorRefusedTextIsNoUserInput takes "5"
    // but refuses "21:0".
    record->SetDataType2(dataType2);
    record->SetUpperLimit(ParValue::Int32(32767));
    // The input is marked as one kind only; the mark that fits the dialog under test is chosen by
    // the caller's flag.
    if (connector)
        record->SetIsConnectorIn(true);
    else
        record->SetIsBinectorIn(true);
    record->SetSValue(value);
    // Set after the value, so the input starts as converted and a change to user input can be
    // traced to the dialog.
    record->loginfo().SetParType(ParTypeConverted);
    return record;
}

}  // namespace

// Qt Test runs the private slots as separate test functions in the order they are declared, with
// initTestCase() before them, so a test must be declared here to run. The tests share no members:
// each one builds its own texts, records and dialogs. Only the language bound at the start is
// common to them, and the expected English captions depend on it.
class EditorsTest : public QObject {
    Q_OBJECT
private slots:
    // Captions in English, from the program's message table.
    void initTestCase() { uitest::BindTexts(LanguageEnglish); }

    // --- enumeration selector -------------------------------------------------------------
    void enumOpensWithCurrentValueHighlighted();
    void enumOkWithoutClickChangesNothing();
    void enumWaitingValueOffersItsDefault();
    void enumOffersOnlyNumbersWithText();
    void enumAcceptStoresClickedLineAndStaysOpen();
    void enumLineZeroStoredWithoutLimitCheck();
    void enumDoubleClickStoresAndCloses();
    void enumReadOnlyIsViewOnly();
    void enumReopeningForgetsEarlierChoice();
    void enumIndexedCaption();

    // --- bit-field editor -----------------------------------------------------------------
    void bitsShowStatesAndTexts();
    void bitsClickFlipsAndAcceptStoresSixteenDigits();
    // Qt Test pairs this function with bitsClickSequence() by the `_data` ending and runs that
    // test once for each row added here. Renaming one without the other breaks the pairing.
    void bitsClickSequence_data();
    void bitsClickSequence();
    void bitsDoubleClickFlipsOnce();
    void bitsSpaceFlipsTheHighlightedBit();
    void bitsOkWithoutFlipMarksUserInput();
    void bitsAboveDescribedBitsLostOnOk();
    void bitsCancelDiscardsFlips();
    void bitsReadOnlyIgnoresClicks();
    void bitsWithoutTextsStoreNothing();

    // --- connector selector ---------------------------------------------------------------
    void connectorOpensWithCurrentOutputAndIndex();
    void connectorFixedOutputOffersOnlyIndexZero();
    void connectorIndexedOutputListsPresentIndices();
    void connectorEmptyValueHighlightsNothing();
    void connectorUnlistedValueOpensWithoutOutput();
    void connectorOkRightAfterOpeningChangesNothing();
    void connectorIndexClickAcceptAndOk();
    void connectorDoubleClickOnIndexStoresAndCloses();
    void connectorRefusedTextIsNoUserInput();

    // --- binector selector ----------------------------------------------------------------
    void binectorOpensWithCurrentOutputAndBit();
    void binectorFixedSignalHasOneBitRow();
    void binectorOtherOutputBitStoredOnOk();
};

// ===== enumeration selector ================================================================

void EditorsTest::enumOpensWithCurrentValueHighlighted() {
    // The order of these locals matters. They are destroyed in reverse, so the dialog goes first,
    // while the receiver, the record and the texts it was given still exist. The other tests keep
    // the same order.
    FakeValueTexts texts;
    auto record =
        MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto", "Extern", "Test"}, ParValue::Int32(3));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    // This call only fills the dialog from the record; ShowAndWait() then puts it on screen. The
    // tests keep this order so that the captions, rows and button states are in place when the
    // window appears.
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("P722 Betriebsart"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("fraCurrentValue"))->title(),
             QStringLiteral("Current value"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("fraNewValue"))->title(),
             QStringLiteral("New value"));
    QCOMPARE(dialog.cmdOk()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.cmdAccept()->text(), QStringLiteral("Accept"));
    // On opening, the label has two blanks before the number and two after it. After Accept the
    // same label uses single blanks, as in " 1 Hand", so the two expected texts are not
    // interchangeable.
    QCOMPARE(dialog.lblCurrentValue()->text(), QStringLiteral("  3  Extern"));

    QTreeWidget* list = dialog.lvwEnumValues();
    // The accessor and the object name must lead to the same widget; checking this guards the name
    // against a change on one side only.
    QCOMPARE(list, dialog.findChild<QTreeWidget*>(QStringLiteral("lvwEnumValues")));
    QCOMPARE(ColumnTexts(list, 0), QStringList({" 0", " 1", " 2", " 3", " 4"}));
    QCOMPARE(ColumnTexts(list, 1), QStringList({"Aus", "Hand", "Auto", "Extern", "Test"}));
    // Row and value agree here only because all five numbers have a text. Where texts are blank,
    // the row number falls behind the value.
    QCOMPARE(SelectedRows(list), QList<int>({3}));
    QVERIFY(list->isEnabled());
    QVERIFY(dialog.cmdOk()->isVisible());
    // The highlight set on opening does not count as a choice. Accept waits for a click by the
    // user.
    QVERIFY(!dialog.cmdAccept()->isEnabled());
}

void EditorsTest::enumOkWithoutClickChangesNothing() {
    FakeValueTexts texts;
    auto record =
        MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto", "Extern"}, ParValue::Int32(3));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));

    // OK closes with the Accepted result even though nothing was clicked, but it then leaves the
    // value and its status alone and does not call the receiver. The bit-field editor behaves
    // differently: there OK stores without any flip.
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record->SValue(), std::string("3"));
    QCOMPARE(record->loginfo().ParType(), ParTypeConverted);
    QVERIFY(receiver.calls.empty());
}

void EditorsTest::enumWaitingValueOffersItsDefault() {
    FakeValueTexts texts;
    // A value waiting for a decision: the default's row is highlighted, and Enter takes it.
    auto waiting = MakeEnumeration(texts, 300, {"Aus", "Hand", "Auto", "Extern"}, ParValue());
    // Replaces the converted status from MakeEnumeration, so that the record counts as one still
    // waiting for its value.
    waiting->loginfo().SetParType(ParTypeNotConverted);
    waiting->SetDefault(ParValue::Int32(2));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*waiting);
    QVERIFY(ShowAndWait(dialog));
    QTreeWidget* list = dialog.lvwEnumValues();
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().front(), list->topLevelItem(2));
    QVERIFY(dialog.cmdOk()->isEnabled());
    // Return in the list acts as OK. The default counts as the choice although no row was clicked,
    // so it is stored as "2" and reported exactly once.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(waiting->SValue(), std::string("2"));
    QCOMPARE(waiting->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.calls.size(), std::size_t(1));

    // Without a value and without a default nothing is chosen: OK waits for a choice.
    auto bare = MakeEnumeration(texts, 301, {"Aus", "Hand", "Auto", "Extern"}, ParValue());
    bare->loginfo().SetParType(ParTypeNotConverted);
    frmSelectEnumValues second(&receiver);
    second.ShowEnumValues(*bare);
    QVERIFY(ShowAndWait(second));
    // There is no row to take, so OK stays disabled and the dialog cannot be confirmed without a
    // decision. One click on a row is enough to enable it.
    QVERIFY(!second.cmdOk()->isEnabled());
    ClickRow(second.lvwEnumValues(), 1);
    QVERIFY(second.cmdOk()->isEnabled());
}

// Numbers the description gives no text for are no values of the parameter (the review flags
// them): the list does not offer them, and a value that is one of them, or a rule's message,
// opens with the default chosen, so OK gives the parameter a listed value.
void EditorsTest::enumOffersOnlyNumbersWithText() {
    FakeValueTexts texts;
    // The texts of the values 1 and 3 both end up as 32 blanks, although one is empty and the
    // other is two blanks. All five slots still count, so "Test" keeps the value 4.
    auto record = MakeEnumeration(texts, 5, {"Aus", "", "Auto", "  ", "Test"}, ParValue::Int32(4));
    record->SetDefault(ParValue::Int32(2));
    RecordingReceiver receiver;
    {
        // The inner block ends this dialog before the loop below changes the record it was opened
        // for.
        frmSelectEnumValues dialog(&receiver);
        dialog.ShowEnumValues(*record);
        QVERIFY(ShowAndWait(dialog));
        QTreeWidget* list = dialog.lvwEnumValues();
        QCOMPARE(ColumnTexts(list, 0), QStringList({" 0", " 2", " 4"}));
        QCOMPARE(ColumnTexts(list, 1), QStringList({"Aus", "Auto", "Test"}));
        // The current value 4 is the third row shown.
        QCOMPARE(SelectedRows(list), QList<int>({2}));
    }
    const std::vector<std::pair<ParValue, QString>> notListed = {
        {ParValue::Int32(1), QStringLiteral("  1  ")},
        {ParValue::Text("Setting on KR4 not possible"),
         QStringLiteral("  Setting on KR4 not possible  ")},
    };
    for (const auto& [value, shown] : notListed) {
        // Value and status are set anew in each round, because the round before left the record at
        // "2" as user input. Without this the second round would not start from the rule's
        // message.
        record->SetValue(value);
        record->loginfo().SetParType(ParTypeConverted);
        frmSelectEnumValues dialog(&receiver);
        dialog.ShowEnumValues(*record);
        QVERIFY(ShowAndWait(dialog));
        QCOMPARE(dialog.lblCurrentValue()->text(), shown);
        // The default 2 sits in row 1, since the value 1 is not offered. The label still shows the
        // unlisted value, so it can be seen before OK replaces it.
        QCOMPARE(SelectedRows(dialog.lvwEnumValues()), QList<int>({1}));
        QTest::keyClick(dialog.lvwEnumValues(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(record->SValue(), std::string("2"));
        QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    }
}

void EditorsTest::enumAcceptStoresClickedLineAndStaysOpen() {
    FakeValueTexts texts;
    auto record =
        MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto", "Extern"}, ParValue::Int32(3));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));

    // The click only prepares the choice and enables Accept; the record changes when Accept is
    // pressed.
    ClickRow(dialog.lvwEnumValues(), 1);
    QVERIFY(dialog.cmdAccept()->isEnabled());
    QCOMPARE(record->SValue(), std::string("3"));  // a click alone stores nothing

    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // The number, its text form and the matching enumeration text must all move together from 3 /
    // "Extern" to 1 / "Hand".
    QCOMPARE(record->Value(), ParValue::Int32(1));
    QCOMPARE(record->SValue(), std::string("1"));
    QCOMPARE(record->valueText(), std::string("Hand"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QVERIFY(!record->UserInputRequested());
    QCOMPARE(receiver.calls.size(), std::size_t(1));
    // The receiver gets the very record the dialog was opened with, not a copy, and its value is
    // already the new one at that moment.
    QCOMPARE(receiver.calls[0].first, record.get());
    QCOMPARE(receiver.calls[0].second, std::string("1"));
    QCOMPARE(dialog.lblCurrentValue()->text(), QStringLiteral(" 1 Hand"));
    // A second Accept needs a new click first.
    QVERIFY(!dialog.cmdAccept()->isEnabled());
}

void EditorsTest::enumLineZeroStoredWithoutLimitCheck() {
    FakeValueTexts texts;
    // The lower limit is 1, so value 0 lies below the allowed range of 1 to 2 although it has a
    // text of its own.
    auto record = MakeEnumeration(texts, 730, {"Null", "Eins", "Zwei"}, ParValue::Int32(2),
                                  ParValue::Int32(1));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwEnumValues(), 0);
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("0"));
    QCOMPARE(record->valueText(), std::string("Null"));
    // The stored 0 is not marked as bad despite the limit. A listed line counts as a possible
    // value even when it is below the range.
    QVERIFY(!record->BadValue());
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.calls.size(), std::size_t(1));
}

void EditorsTest::enumDoubleClickStoresAndCloses() {
    FakeValueTexts texts;
    auto record = MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto"}, ParValue());
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));
    // An empty value without a default highlights no row: nothing is chosen yet.
    QCOMPARE(SelectedRows(dialog.lvwEnumValues()), QList<int>());

    DoubleClickRow(dialog.lvwEnumValues(), 2);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("2"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    // The number of calls is left open, because a double click also contains a single click. What
    // counts is that the last call carried the chosen value.
    QVERIFY(!receiver.calls.empty());
    QCOMPARE(receiver.calls.back().second, std::string("2"));
}

void EditorsTest::enumReadOnlyIsViewOnly() {
    FakeValueTexts texts;
    auto record = MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto"}, ParValue::Int32(1));
    // The flag is set before the dialog is filled, since ShowEnumValues() is where the dialog gets
    // to see the record.
    record->SetReadOnly(true);
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));

    QTreeWidget* list = dialog.lvwEnumValues();
    QVERIFY(!list->isEnabled());
    // The list takes the button colour as its background, so that it looks like a field that
    // cannot be edited.
    QCOMPARE(list->palette().color(QPalette::Base), list->palette().color(QPalette::Button));
    QCOMPARE(SelectedRows(list), QList<int>({1}));
    // A child widget of a dialog that is not on screen is never visible, so this check says
    // something only after ShowAndWait(). The visible Cancel button below confirms that the dialog
    // itself is shown.
    QVERIFY(!dialog.cmdOk()->isVisible());
    QVERIFY(!dialog.cmdAccept()->isVisible());
    QVERIFY(dialog.cmdCancel()->isVisible());
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Close"));

    // Both gestures land on a disabled list. They must neither select, store nor close, so the
    // Close button that follows still has an open dialog to work on.
    ClickRow(list, 2);
    DoubleClickRow(list, 2);
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("1"));
    // The status at the end is read-only, not the converted one that MakeEnumeration had set.
    QCOMPARE(record->loginfo().ParType(), ParTypeReadOnly);
    QVERIFY(receiver.calls.empty());
}

void EditorsTest::enumReopeningForgetsEarlierChoice() {
    FakeValueTexts texts;
    auto record = MakeEnumeration(texts, 722, {"Aus", "Hand", "Auto"}, ParValue::Int32(0));
    RecordingReceiver receiver;
    frmSelectEnumValues dialog(&receiver);
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));
    // The click on value 2 is left pending when Cancel closes the dialog. If it survived into the
    // second opening, the OK below would store 2 instead of leaving 0.
    ClickRow(dialog.lvwEnumValues(), 2);
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("0"));

    // The same dialog object is filled again, so state from its first use has to be cleared by
    // this call and not by a constructor.
    dialog.ShowEnumValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QVERIFY(!dialog.cmdAccept()->isEnabled());
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QCOMPARE(record->SValue(), std::string("0"));
    QVERIFY(receiver.calls.empty());
}

void EditorsTest::enumIndexedCaption() {
    FakeValueTexts texts;
    auto record = MakeEnumeration(texts, 640, {"A", "B"}, ParValue::Int32(1));
    // The caption needs both the index and the indexed flag. Number 640 with index 3 gives
    // "P640:3", while a record without the flag shows the number alone, as in "P722".
    record->SetIdentity(640, 3);
    record->SetIsIndexed(true);
    // No receiver is needed, because this test stores nothing. The window is not shown either: the
    // title is already set once ShowEnumValues() returns.
    frmSelectEnumValues dialog(nullptr);
    dialog.ShowEnumValues(*record);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("P640:3 Betriebsart"));
}

// ===== bit-field editor ====================================================================

void EditorsTest::bitsShowStatesAndTexts() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    frmSelectBitValues dialog(nullptr);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("P810 Steuerwort"));
    QTreeWidget* list = dialog.lvwBitValues();
    QCOMPARE(list, dialog.findChild<QTreeWidget*>(QStringLiteral("lvwBitValues")));
    QCOMPARE(ColumnTexts(list, 0), QStringList({"Bit0:", "Bit1:", "Bit2:"}));
    // The value 5 is binary 101, so bits 0 and 2 are set. Row n stands for bit n, which makes the
    // column read from the lowest bit down.
    QCOMPARE(ColumnTexts(list, 1), QStringList({"1", "0", "1"}));
    // The bracket opens in this column and closes in the next, so that both cells read as one
    // remark: "(0:= off0" followed by "1:= on0)".
    QCOMPARE(ColumnTexts(list, 2), QStringList({"(0:= off0", "(0:= off1", "(0:= off2"}));
    QCOMPARE(ColumnTexts(list, 3), QStringList({"1:= on0)", "1:= on1)", "1:= on2)"}));
    QVERIFY(SelectedRows(list).isEmpty());
    // -1 means that no bit has been clicked yet; 0 would be a real bit.
    QCOMPARE(dialog.lastClickedBit(), -1);
    QVERIFY(!dialog.cmdAccept()->isEnabled());
    QCOMPARE(dialog.cmdOk()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.cmdAccept()->text(), QStringLiteral("Accept"));
}

void EditorsTest::bitsClickFlipsAndAcceptStoresSixteenDigits() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    RecordingReceiver receiver;
    frmSelectBitValues dialog(&receiver);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QTreeWidget* list = dialog.lvwBitValues();
    QVERIFY(!dialog.cmdAccept()->isEnabled());

    // Flipping bit 1 adds 2 to the value 5, so 7 is expected after Accept.
    ClickRow(list, 1);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("1"));
    // The state is held twice, as text and as check state of the same column. Both must change
    // with each flip or the row would contradict itself.
    QCOMPARE(list->topLevelItem(1)->data(1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(dialog.cmdAccept()->isEnabled());
    QCOMPARE(record->Value(), ParValue::Int32(5));  // nothing stored before Accept

    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // The digits run from bit 15 on the left to bit 0 on the right, sixteen of them even though
    // only three bits are described.
    QCOMPARE(record->SValue(), std::string("0000000000000111"));
    QCOMPARE(record->Value(), ParValue::Int32(7));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.calls.size(), std::size_t(1));
    QCOMPARE(receiver.calls[0].first, record.get());
    QVERIFY(!dialog.cmdAccept()->isEnabled());
    // Accept also resets the last clicked bit, so the dialog is back in the state it had after
    // opening, only with the new value.
    QCOMPARE(dialog.lastClickedBit(), -1);

    // After Accept the next click flips again.
    ClickRow(list, 1);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("0"));
    QCOMPARE(list->topLevelItem(1)->data(1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void EditorsTest::bitsClickSequence_data() {
    // The order of the columns is the order of the `<<` cells in each row. Name and type have to
    // match the QFETCH lines of the test.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<bool>("acceptEnabled");
    // Bits 0..2 with value 5: states 1, 0, 1 at the start.
    QTest::newRow("no click") << QList<int>{} << QStringList{"1", "0", "1"} << false;
    QTest::newRow("one click flips") << QList<int>{0} << QStringList{"0", "0", "1"} << true;
    // Bit 0 goes from 1 to 0 and back to 1, while bit 1 goes from 0 to 1. The states end as 1, 1,
    // 1.
    QTest::newRow("0-1-0 flips bit 1 only")
        << QList<int>{0, 1, 0} << QStringList{"1", "1", "1"} << true;
    // The states end as they began, yet Accept stays enabled: it follows the fact that something
    // was clicked, not a difference from the stored value.
    QTest::newRow("2-2 flips back") << QList<int>{2, 2} << QStringList{"1", "0", "1"} << true;
    QTest::newRow("1-2 flips both") << QList<int>{1, 2} << QStringList{"1", "1", "0"} << true;
}

void EditorsTest::bitsClickSequence() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, states);
    QFETCH(bool, acceptEnabled);
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    frmSelectBitValues dialog(nullptr);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    for (int row : clicks) ClickRow(dialog.lvwBitValues(), row);
    QCOMPARE(ColumnTexts(dialog.lvwBitValues(), 1), states);
    QCOMPARE(dialog.cmdAccept()->isEnabled(), acceptEnabled);
    // back() must not be called on an empty list, so the row without clicks is compared with -1,
    // the value the dialog has after opening.
    QCOMPARE(dialog.lastClickedBit(), clicks.isEmpty() ? -1 : clicks.back());
}

void EditorsTest::bitsDoubleClickFlipsOnce() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    frmSelectBitValues dialog(nullptr);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    // A double click is one gesture: one flip; the dialog stays.
    DoubleClickRow(dialog.lvwBitValues(), 2);
    QVERIFY(dialog.isVisible());
    QCOMPARE(ColumnTexts(dialog.lvwBitValues(), 1), QStringList({"1", "0", "0"}));
    QVERIFY(dialog.cmdAccept()->isEnabled());
    // A second double click flips the bit back from 0 to 1. Were a gesture counted as two flips,
    // the state would not have changed after the first one either.
    DoubleClickRow(dialog.lvwBitValues(), 2);
    QCOMPARE(ColumnTexts(dialog.lvwBitValues(), 1), QStringList({"1", "0", "1"}));
    QCOMPARE(record->SValue(), std::string("0000000000000101"));  // nothing stored without Accept
}

void EditorsTest::bitsSpaceFlipsTheHighlightedBit() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    // No receiver is given here, although the test ends with OK. The record is still expected to
    // take the new value.
    frmSelectBitValues dialog(nullptr);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QTreeWidget* list = dialog.lvwBitValues();
    QTest::keyClick(list, Qt::Key_Space);  // the keys start on bit 0
    QCOMPARE(ColumnTexts(list, 1), QStringList({"0", "0", "1"}));
    // Two steps down lead from bit 0 to bit 2. Space then turns 0, 0, 1 into 0, 0, 0.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(ColumnTexts(list, 1), QStringList({"0", "0", "0"}));
    // One step up leads to bit 1, and Space sets it. The states are now 0, 1, 0, which OK stores
    // as the value 2.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Return);  // OK
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("0000000000000010"));
}

void EditorsTest::bitsOkWithoutFlipMarksUserInput() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    RecordingReceiver receiver;
    frmSelectBitValues dialog(&receiver);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    // OK stores the composed bits even when none was flipped. The text stays the same, but the
    // value now counts as confirmed by the user and is reported once.
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("0000000000000101"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.calls.size(), std::size_t(1));
}

void EditorsTest::bitsAboveDescribedBitsLostOnOk() {
    FakeValueTexts texts;
    // Bit 5 is set but only bits 0..2 are described.
    auto record = MakeBitField(texts, 810, 3, 0b100101);
    frmSelectBitValues dialog(nullptr);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QCOMPARE(dialog.lvwBitValues()->topLevelItemCount(), 3);
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    // The new value is composed from the rows shown. Bit 5 has no row, so its 32 is lost and 37
    // becomes 5.
    QCOMPARE(record->SValue(), std::string("0000000000000101"));
    QCOMPARE(record->Value(), ParValue::Int32(5));
}

void EditorsTest::bitsCancelDiscardsFlips() {
    FakeValueTexts texts;
    // 0x8001 sets the two end bits, 15 and 0. With all sixteen bits described, the highest one
    // must have a row and can be flipped.
    auto record = MakeBitField(texts, 810, 16, 0x8001);
    RecordingReceiver receiver;
    frmSelectBitValues dialog(&receiver);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QCOMPARE(dialog.lvwBitValues()->topLevelItemCount(), 16);
    QCOMPARE(dialog.lvwBitValues()->topLevelItem(15)->text(1), QStringLiteral("1"));
    ClickRow(dialog.lvwBitValues(), 15);
    // The dialog's own state already has bit 15 cleared, while the record still holds the old
    // value. Cancel drops the former, so the record's leading 1 is still there afterwards.
    QCOMPARE(dialog.ComposedBitText(), std::string("0000000000000001"));
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("1000000000000001"));
    QCOMPARE(record->loginfo().ParType(), ParTypeConverted);
    QVERIFY(receiver.calls.empty());
}

void EditorsTest::bitsReadOnlyIgnoresClicks() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    record->SetReadOnly(true);
    RecordingReceiver receiver;
    frmSelectBitValues dialog(&receiver);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QVERIFY(!dialog.lvwBitValues()->isEnabled());
    QVERIFY(!dialog.cmdOk()->isVisible());
    QVERIFY(!dialog.cmdAccept()->isVisible());
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Close"));
    // The number of clicks is odd on purpose of the check: if the clicks got through, three flips
    // would leave bit 0 changed, whereas two would cancel out and hide it.
    for (int i = 0; i < 3; ++i) ClickRow(dialog.lvwBitValues(), 0);
    QCOMPARE(ColumnTexts(dialog.lvwBitValues(), 1), QStringList({"1", "0", "1"}));
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QCOMPARE(record->SValue(), std::string("0000000000000101"));
    QCOMPARE(record->loginfo().ParType(), ParTypeReadOnly);
    QVERIFY(receiver.calls.empty());
}

void EditorsTest::bitsWithoutTextsStoreNothing() {
    FakeValueTexts texts;
    auto record = MakeBitField(texts, 810, 3, 5);
    // Points the finished record away from its slots at 5001. The first read there already fails,
    // so the list stays empty.
    record->SetPtrFirstEnumText(90001);  // no texts there: nothing can be read
    RecordingReceiver receiver;
    frmSelectBitValues dialog(&receiver);
    dialog.ShowBitValues(*record);
    QVERIFY(ShowAndWait(dialog));
    QCOMPARE(dialog.lvwBitValues()->topLevelItemCount(), 0);
    // With no rows there are no bits to compose a value from. OK then only closes: the 5 and the
    // converted status stay, unlike in bitsOkWithoutFlipMarksUserInput, where rows are present.
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(record->SValue(), std::string("0000000000000101"));
    QCOMPARE(record->loginfo().ParType(), ParTypeConverted);
    QVERIFY(receiver.calls.empty());
}

// ===== connector selector ==================================================================

namespace {
// Connector outputs 21 (indices 0..2) and 40 (indexCount 4, element 2 missing), 30 plain.
void FillConnectorOutputs(SourceFixture& fixture) {
    fixture.AddConnectorOutput(21, "Drehzahlistwert", 3, {0, 1, 2});
    fixture.AddConnectorOutput(30, "Stromistwert", 1, {0});
    fixture.AddConnectorOutput(40, "Festwerte", 4, {0, 1, 3});
    // Has to come last, so that the source lists cover all three outputs.
    fixture.Build();
}
}  // namespace

void EditorsTest::connectorOpensWithCurrentOutputAndIndex() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    // The value of an input is a reference written as "number:index", here element 2 of output 21.
    auto input = MakeInput(443, true, "21:2");
    frmSelectConnector dialog(nullptr);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("P443 Sollwertquelle: Connectors"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblConnector"))->text(),
             QStringLiteral("Connector"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblIndex"))->text(),
             QStringLiteral("Index"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblConnectorNrText"))->text(),
             QStringLiteral("Connector number"));
    QCOMPARE(dialog.cmdOk()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.cmdAccept()->text(), QStringLiteral("Accept"));

    QTreeWidget* outputs = dialog.lvwConnectors();
    QCOMPARE(outputs, dialog.findChild<QTreeWidget*>(QStringLiteral("lvwConnectors")));
    QCOMPARE(outputs->headerItem()->text(0), QStringLiteral("Number"));
    QCOMPARE(outputs->headerItem()->text(1), QStringLiteral("Name"));
    QCOMPARE(dialog.lvwIndex()->headerItem()->text(0), QStringLiteral("No."));
    QCOMPARE(dialog.lvwIndex()->headerItem()->text(1), QStringLiteral("Name"));
    // The two fixed sources first, then one row per output parameter.
    QCOMPARE(ColumnTexts(outputs, 0), QStringList({"K 0:", "K 1:", "K 21:", "K 30:", "K 40:"}));
    QCOMPARE(ColumnTexts(outputs, 1),
             QStringList(
                 {"const \"0\"", "const \"100\"", "Drehzahlistwert", "Stromistwert", "Festwerte"}));
    // The two fixed sources take the rows 0 and 1, so output 21 is in row 2.
    QCOMPARE(SelectedRows(outputs), QList<int>({2}));
    QCOMPARE(ColumnTexts(dialog.lvwIndex(), 0), QStringList({"0:", "1:", "2:"}));
    QCOMPARE(ColumnTexts(dialog.lvwIndex(), 1), QStringList({"Idx21.0", "Idx21.1", "Idx21.2"}));
    QCOMPARE(SelectedRows(dialog.lvwIndex()), QList<int>({2}));
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("21:2"));
    QVERIFY(!dialog.cmdAccept()->isEnabled());
}

void EditorsTest::connectorFixedOutputOffersOnlyIndexZero() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "21:2");
    frmSelectConnector dialog(nullptr);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 0:"));
    // Choosing another output drops the old index 2 and starts at index 0, since the new output
    // need not have an element 2.
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("0:0"));
    QCOMPARE(ColumnTexts(dialog.lvwIndex(), 0), QStringList({"0:"}));
    QCOMPARE(SelectedRows(dialog.lvwIndex()), QList<int>({0}));
    QVERIFY(dialog.cmdAccept()->isEnabled());
}

void EditorsTest::connectorIndexedOutputListsPresentIndices() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "21:2");
    frmSelectConnector dialog(nullptr);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 40:"));
    // Index 2 has no element in the list: no row for it.
    QCOMPARE(ColumnTexts(dialog.lvwIndex(), 0), QStringList({"0:", "1:", "3:"}));
    QCOMPARE(ColumnTexts(dialog.lvwIndex(), 1), QStringList({"Idx40.0", "Idx40.1", "Idx40.3"}));
    QCOMPARE(SelectedRows(dialog.lvwIndex()), QList<int>({0}));
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("40:0"));
    // The selection must be the set's own record, not a copy. The key for the search joins number
    // and index with a dot, while the input's value uses a colon.
    QCOMPARE(dialog.selectedOutput(), fixture.set.Find("40.0"));
}

void EditorsTest::connectorEmptyValueHighlightsNothing() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "");
    frmSelectConnector dialog(nullptr);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));

    QVERIFY(SelectedRows(dialog.lvwConnectors()).isEmpty());
    // Without a chosen output there is nothing whose elements could be listed, so the index list
    // is empty too.
    QCOMPARE(dialog.lvwIndex()->topLevelItemCount(), 0);
    QCOMPARE(dialog.txtConnectorNr()->text(), QString());
    QVERIFY(!dialog.cmdAccept()->isEnabled());
    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 21:"));
    QCOMPARE(dialog.lvwIndex()->topLevelItemCount(), 3);
    // Starting from an empty value, the index list shows no highlighted row, although the number
    // field already names index 0. With a start value of "21:2", choosing another output does
    // highlight row 0.
    QVERIFY(SelectedRows(dialog.lvwIndex()).isEmpty());
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("21:0"));
}

void EditorsTest::connectorUnlistedValueOpensWithoutOutput() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "99:1");
    frmSelectConnector dialog(nullptr);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));
    QVERIFY(SelectedRows(dialog.lvwConnectors()).isEmpty());
    QCOMPARE(dialog.lvwIndex()->topLevelItemCount(), 0);
    // The outputs on offer are 0, 1, 21, 30 and 40, so 99 has no row. The number field still shows
    // the stored reference, so the user can see what is set.
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("99:1"));
}

void EditorsTest::connectorOkRightAfterOpeningChangesNothing() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    // The current value need not be a reference at all (a conversion may have left a
    // text): without a choice OK must not make it a user entry.
    for (const char* current : {"21:2", "siehe Regel 12"}) {
        auto input = MakeInput(443, true, current);
        // The status is read before the dialog opens and compared afterwards, so the test does not
        // depend on which one MakeInput sets.
        const int status = input->loginfo().ParType();
        RecordingReceiver receiver;
        frmSelectConnector dialog(&receiver);
        dialog.ShowConnectors(*input, fixture.connectors);
        QVERIFY(ShowAndWait(dialog));
        QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(input->SValue(), std::string(current));
        QCOMPARE(input->loginfo().ParType(), status);
        // Without this line the comparison above would also hold for an input that had been a user
        // entry from the start, and would then prove nothing.
        QVERIFY(status != ParTypeUserInput);
        QVERIFY(receiver.calls.empty());
    }
}

void EditorsTest::connectorIndexClickAcceptAndOk() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "21:2");
    RecordingReceiver receiver;
    frmSelectConnector dialog(&receiver);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 40:"));
    // The output has to be chosen first, because that click is what fills the index list with the
    // elements of output 40.
    ClickRow(dialog.lvwIndex(), RowWithText(dialog.lvwIndex(), "3:"));
    QCOMPARE(dialog.txtConnectorNr()->text(), QStringLiteral("40:3"));
    QCOMPARE(input->SValue(), std::string("21:2"));

    QTest::mouseClick(dialog.cmdAccept(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(input->SValue(), std::string("40:3"));
    QCOMPARE(input->loginfo().ParType(), ParTypeUserInput);
    QVERIFY(!dialog.cmdAccept()->isEnabled());
    QCOMPARE(receiver.calls.size(), std::size_t(1));

    // After Accept the dialog takes a further choice. Output 30 has only element 0, so OK stores
    // "30:0" and makes the second call to the receiver.
    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 30:"));
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(input->SValue(), std::string("30:0"));
    QCOMPARE(receiver.calls.size(), std::size_t(2));
    QCOMPARE(receiver.calls[1].second, std::string("30:0"));
}

void EditorsTest::connectorDoubleClickOnIndexStoresAndCloses() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    auto input = MakeInput(443, true, "21:2");
    RecordingReceiver receiver;
    frmSelectConnector dialog(&receiver);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));
    // The output list is not touched: output 21 is already chosen from the value "21:2", so the
    // double click only changes the index from 2 to 1.
    DoubleClickRow(dialog.lvwIndex(), RowWithText(dialog.lvwIndex(), "1:"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(input->SValue(), std::string("21:1"));
    QCOMPARE(input->loginfo().ParType(), ParTypeUserInput);
    QVERIFY(!receiver.calls.empty());
}

void EditorsTest::connectorRefusedTextIsNoUserInput() {
    SourceFixture fixture;
    FillConnectorOutputs(fixture);
    // An input whose format is an integer cannot take "number:index".
    auto input = MakeInput(443, true, "5", 3);
    QCOMPARE(input->SValue(), std::string("5"));
    RecordingReceiver receiver;
    frmSelectConnector dialog(&receiver);
    dialog.ShowConnectors(*input, fixture.connectors);
    QVERIFY(ShowAndWait(dialog));
    QVERIFY(!dialog.lblFaultText()->isVisible());

    ClickRow(dialog.lvwConnectors(), RowWithText(dialog.lvwConnectors(), "K 21:"));
    // The record refuses "21:0", so OK must not close the dialog. Value and status stay as they
    // were, the receiver is not called, and the fault text that was hidden before appears.
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(input->SValue(), std::string("5"));
    QCOMPARE(input->loginfo().ParType(), ParTypeConverted);
    QVERIFY(receiver.calls.empty());
    QVERIFY(dialog.lblFaultText()->isVisible());
    QCOMPARE(dialog.lblFaultText()->text(), QStringLiteral("Invalid input"));
}

// ===== binector selector ===================================================================

namespace {
// Binector outputs 50 (16 described bits), 60 (4 described bits), 70 (no bit texts).
void FillBinectorOutputs(SourceFixture& fixture) {
    // The slot ranges must not overlap, because the outputs share one text store. Sixteen bits
    // fill 32 slots from 20001, the last one at 21055, which is well below the 30001 where output
    // 60 begins.
    fixture.AddBinectorOutput(50, "Zustandswort 1", 16, 20001);
    fixture.AddBinectorOutput(60, "Zustandswort 2", 4, 30001);
    fixture.AddBinectorOutput(70, "Meldungen", 0, 0);
    fixture.Build();
}
}  // namespace

void EditorsTest::binectorOpensWithCurrentOutputAndBit() {
    SourceFixture fixture;
    FillBinectorOutputs(fixture);
    // For a binector the part after the colon is a bit number: bit 3 of output 50.
    auto input = MakeInput(554, false, "50:3");
    frmSelectBinector dialog(nullptr);
    dialog.ShowBinectors(*input, fixture.binectors);
    QVERIFY(ShowAndWait(dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("P554 EIN-Quelle: Binectors"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblBinector"))->text(),
             QStringLiteral("Binector"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblBitNr"))->text(),
             QStringLiteral("Bit number"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblBinectorNrText"))->text(),
             QStringLiteral("Binector number:"));
    QTreeWidget* outputs = dialog.lvwBinectors();
    QCOMPARE(outputs, dialog.findChild<QTreeWidget*>(QStringLiteral("lvwBinectors")));
    QCOMPARE(outputs->headerItem()->text(0), QStringLiteral("Number"));
    QCOMPARE(outputs->headerItem()->text(1), QStringLiteral("Name"));
    QTreeWidget* bits = dialog.lvwBitNr();
    QCOMPARE(bits->columnCount(), 3);
    QCOMPARE(bits->headerItem()->text(0), QStringLiteral("No."));
    QCOMPARE(bits->headerItem()->text(1), QString());
    QCOMPARE(bits->headerItem()->text(2), QString());

    QCOMPARE(ColumnTexts(outputs, 0), QStringList({"B 0:", "B 1:", "B 50:", "B 60:", "B 70:"}));
    QCOMPARE(ColumnTexts(outputs, 1), QStringList({"signal \"0\"", "signal \"1\"", "Zustandswort 1",
                                                   "Zustandswort 2", "Meldungen"}));
    QCOMPARE(SelectedRows(outputs), QList<int>({2}));
    QStringList bitNumbers;
    QStringList meanings0;
    QStringList meanings1;
    for (int bit = 0; bit < 16; ++bit) {
        // One blank is put before the bit number whatever its length, so bit 3 gives " 3" and bit
        // 12 gives " 12". The meanings have no brackets here, unlike in the bit-field editor.
        bitNumbers << QStringLiteral(" %1").arg(bit);
        meanings0 << QStringLiteral("0:= off%1").arg(bit);
        meanings1 << QStringLiteral("1:= on%1").arg(bit);
    }
    QCOMPARE(ColumnTexts(bits, 0), bitNumbers);
    QCOMPARE(ColumnTexts(bits, 1), meanings0);
    QCOMPARE(ColumnTexts(bits, 2), meanings1);
    QCOMPARE(SelectedRows(bits), QList<int>({3}));
    QCOMPARE(dialog.txtBinectorNr()->text(), QStringLiteral("50:3"));
    QVERIFY(!dialog.cmdAccept()->isEnabled());
}

void EditorsTest::binectorFixedSignalHasOneBitRow() {
    SourceFixture fixture;
    FillBinectorOutputs(fixture);
    auto input = MakeInput(554, false, "50:3");
    frmSelectBinector dialog(nullptr);
    dialog.ShowBinectors(*input, fixture.binectors);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwBinectors(), RowWithText(dialog.lvwBinectors(), "B 1:"));
    // A fixed signal has a single bit, so the earlier bit 3 cannot be kept and the reference
    // becomes "1:0".
    QCOMPARE(ColumnTexts(dialog.lvwBitNr(), 0), QStringList({" 0"}));
    QCOMPARE(ColumnTexts(dialog.lvwBitNr(), 1), QStringList({QString()}));
    QCOMPARE(ColumnTexts(dialog.lvwBitNr(), 2), QStringList({QString()}));
    QCOMPARE(SelectedRows(dialog.lvwBitNr()), QList<int>({0}));
    QCOMPARE(dialog.txtBinectorNr()->text(), QStringLiteral("1:0"));
    QVERIFY(dialog.cmdAccept()->isEnabled());

    // An output with four described bits still offers sixteen rows; only four have meanings.
    ClickRow(dialog.lvwBinectors(), RowWithText(dialog.lvwBinectors(), "B 60:"));
    QCOMPARE(dialog.lvwBitNr()->topLevelItemCount(), 16);
    // Bit 3 is the last one described for output 60. Row 4 is there and can be chosen, but its
    // meaning columns are empty.
    QCOMPARE(dialog.lvwBitNr()->topLevelItem(3)->text(2), QStringLiteral("1:= on3"));
    QCOMPARE(dialog.lvwBitNr()->topLevelItem(4)->text(1), QString());
}

void EditorsTest::binectorOtherOutputBitStoredOnOk() {
    SourceFixture fixture;
    FillBinectorOutputs(fixture);
    auto input = MakeInput(554, false, "50:3");
    RecordingReceiver receiver;
    frmSelectBinector dialog(&receiver);
    dialog.ShowBinectors(*input, fixture.binectors);
    QVERIFY(ShowAndWait(dialog));

    ClickRow(dialog.lvwBinectors(), RowWithText(dialog.lvwBinectors(), "B 70:"));
    // Output 70 has no bit texts at all, yet its bits can still be chosen: row 12 stands for bit
    // 12.
    ClickRow(dialog.lvwBitNr(), 12);
    QCOMPARE(dialog.txtBinectorNr()->text(), QStringLiteral("70:12"));
    QTest::mouseClick(dialog.cmdOk(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(input->SValue(), std::string("70:12"));
    QCOMPARE(input->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(receiver.calls.size(), std::size_t(1));
    QCOMPARE(receiver.calls[0].second, std::string("70:12"));
}

// Supplies main() with the application object that widgets need before they can be created, and
// runs the tests. Because the class with Q_OBJECT is defined in a source file and not in a header,
// its generated moc code has to be included after the class.
QTEST_MAIN(EditorsTest)
#include "tst_Editors.moc"

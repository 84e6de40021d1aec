// The desktop program in each of its five languages: after a change of language the numeric
// editor's fault texts, the selectors' captions and column titles, the status bar, the menu
// access keys and Qt's own standard buttons all speak the chosen language; German keeps its
// texts byte for byte.

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <cctype>
#include <filesystem>
#include <functional>

#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Review.h"
#include "app/RuleMessages.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "model/ParameterSet.h"
#include "support/UiFixture.h"
#include "ui/AccessKeys.h"
#include "ui/ElidedLabel.h"
#include "ui/MainStatusBar.h"
#include "ui/TargetGridModel.h"
#include "ui/frmInputValue.h"
#include "ui/frmParamorph.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectConnector.h"

using namespace paramorph;

namespace {

QString WithoutMarks(QString text) { return text.remove(QLatin1Char('&')); }

const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

// The beginnings of the rule messages as the files hold them, in English.
const QStringList kEnglishRuleMessages = {"Illegal Setting", "Setting on KR4 not possible",
                                          "Not possible on KR4", "Set Using DIP Switch",
                                          "See application note"};

bool HoldsEnglishRuleMessage(const QString& text) {
    for (const QString& message : kEnglishRuleMessages)
        if (text.contains(message)) return true;
    return false;
}

// German texts that must not be seen in another language.
const QStringList kGermanTexts = {"Wert > Max",  "Wert < Min", "Eingabe fehlerhaft",
                                  "Konnektoren", "Binektoren", "Nummer"};

}  // namespace

class LanguagesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyTextInTheChosenLanguage_data();
    void everyTextInTheChosenLanguage();
    void ruleMessagesInTheChosenLanguage_data();
    void ruleMessagesInTheChosenLanguage();

private:
    QString Text(int n) const {
        return QString::fromStdString(session_->desktop->workflow().Context().GetText(n));
    }
    frmParamorph& Window() const { return session_->desktop->Window(); }
    // Opens the editor of the record `key` from the grid; `inDialog` runs on it and closes
    // it.
    void OpenEditor(const char* key, const std::function<void(QDialog*)>& inDialog);

    std::unique_ptr<uitest::Installation> installation_;
    std::unique_ptr<uitest::Session> session_;
};

void LanguagesTest::init() {
    installation_ =
        std::make_unique<uitest::Installation>(uitest::Installation::Tool::Tessaro, "german");
    session_ = std::make_unique<uitest::Session>(*installation_);
    QVERIFY(session_->desktop->Start());
    Workflow& workflow = session_->desktop->workflow();
    QVERIFY(workflow.OpenFile(installation_->SourceFile().string()));
    QVERIFY(workflow.Convert());
}

void LanguagesTest::cleanup() {
    session_.reset();
    installation_.reset();
}

void LanguagesTest::OpenEditor(const char* key, const std::function<void(QDialog*)>& inDialog) {
    CParameterKR4* record = session_->desktop->workflow().ColKR4()->Find(key);
    QVERIFY2(record != nullptr, key);
    TargetGridModel* model = Window().TargetModel();
    Window().TDBGridKR4()->setCurrentIndex(
        model->index(model->RowOf(record), TargetGridModel::ColumnValue));
    bool ran = false;
    uitest::OnNextModal([&](QWidget* widget) {
        ran = true;
        auto* dialog = qobject_cast<QDialog*>(widget);
        inDialog(dialog);
        if (dialog->isVisible()) dialog->done(0);
    });
    Window().TDBGridKR4_ButtonClick();
    QVERIFY(ran);
}

void LanguagesTest::everyTextInTheChosenLanguage_data() {
    QTest::addColumn<int>("position");  // in the language dialog
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("cancel");  // Qt's standard Cancel button
    QTest::addColumn<QString>("ctrlO");   // a shortcut's name
    QTest::newRow("German") << 0 << true << "Abbrechen"
                            << "Strg+O";
    QTest::newRow("English") << 1 << false << "Cancel"
                             << "Ctrl+O";
    QTest::newRow("Spanish") << 2 << false << "Cancelar"
                             << "";
    QTest::newRow("French") << 3 << false << "Annuler"
                            << "";
    QTest::newRow("Italian") << 4 << false << "Annulla"
                             << "";
}

void LanguagesTest::everyTextInTheChosenLanguage() {
    QFETCH(int, position);
    QFETCH(bool, german);
    QFETCH(QString, cancel);
    QFETCH(QString, ctrlO);
    Workflow& workflow = session_->desktop->workflow();
    // First another language, so that each row really changes the language.
    session_->host.languageAnswers = {position == 1 ? 0 : 1, position};
    workflow.Language();
    workflow.Language();
    QCOMPARE(workflow.Context().UiLanguageId(),
             Languages()[static_cast<std::size_t>(position)].languageId);

    // Qt's own texts.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(WithoutMarks(buttons.button(QDialogButtonBox::Cancel)->text()), cancel);
    if (!ctrlO.isEmpty())
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText), ctrlO);

    // The fault texts of the numeric editor.
    const std::vector<std::pair<QString, int>> inputs = {
        {QStringLiteral("700"), 1050}, {QStringLiteral("-1"), 1051}, {QStringLiteral("x1"), 1052}};
    for (const auto& [typed, message] : inputs) {
        QString shown;
        OpenEditor("1120.0", [&](QDialog* dialog) {
            auto* editor = qobject_cast<frmInputValue*>(dialog);
            QVERIFY(editor != nullptr);
            editor->txtNewValue()->setText(typed);
            QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
            shown = editor->lblFaultText()->text();
        });
        QCOMPARE(shown, Text(message));
    }
    if (german) {
        // Byte for byte as the records keep them.
        QCOMPARE(Text(1050).toUtf8(), QByteArray("Wert > Max"));
        QCOMPARE(Text(1051).toUtf8(), QByteArray("Wert < Min"));
        QCOMPARE(Text(1052).toUtf8(), QByteArray("Eingabe fehlerhaft"));
    }

    // The selectors' captions and column titles.
    QStringList seen;
    OpenEditor("1070.0", [&](QDialog* dialog) {
        auto* selector = qobject_cast<frmSelectConnector*>(dialog);
        QVERIFY(selector != nullptr);
        QVERIFY(selector->windowTitle().endsWith(Text(1053)));
        QCOMPARE(selector->lvwConnectors()->headerItem()->text(0), Text(1055));
        QCOMPARE(selector->lvwConnectors()->headerItem()->text(1), Text(1056));
        QCOMPARE(selector->lvwIndex()->headerItem()->text(0), Text(1057));
        QCOMPARE(selector->cmdCancel()->text(), Text(901));
        seen << selector->windowTitle() << selector->lvwConnectors()->headerItem()->text(0)
             << selector->lvwIndex()->headerItem()->text(0);
    });
    OpenEditor("840.0", [&](QDialog* dialog) {
        auto* selector = qobject_cast<frmSelectBinector*>(dialog);
        QVERIFY(selector != nullptr);
        QVERIFY(selector->windowTitle().endsWith(Text(1054)));
        QCOMPARE(selector->lvwBitNr()->headerItem()->text(0), Text(1057));
        seen << selector->windowTitle() << selector->lvwBinectors()->headerItem()->text(0);
    });

    // The status bar.
    const QString counts = Window().Status().CountsField()->text();
    QVERIFY2(counts.startsWith(Text(1063).section(QStringLiteral("|1"), 0, 0)), qPrintable(counts));
    seen << counts << Window().Status().SourceField()->FullText()
         << Window().Status().TargetField()->FullText();

    // The grid's column titles.
    QAbstractItemModel* model = Window().TDBGridKR4()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), Text(154));
    for (int column = 0; column < model->columnCount(); ++column)
        seen << model->headerData(column, Qt::Horizontal).toString();

    if (!german) {
        for (const QString& text : seen)
            for (const QString& germanText : kGermanTexts)
                QVERIFY2(!text.contains(germanText), qPrintable(text));
        QVERIFY(Text(1050) != QStringLiteral("Wert > Max"));
    }

    // Menu access keys of their own in this language.
    for (QAction* top : Window().menuBar()->actions()) {
        QSet<QChar> keys;
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QChar key = AccessKeyOf(item->text());
            QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(item->text()));
            keys.insert(key);
        }
        // The caption without its mark is the message text.
        QVERIFY(!AccessKeyOf(top->text()).isNull());
    }
    QCOMPARE(WithoutMarks(Window().Action(MenuItem::mnuFile)->text()), Text(1));
}

void LanguagesTest::ruleMessagesInTheChosenLanguage_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("storedAs");  // how a tooltip names the text the files hold
    QTest::newRow("German") << 0 << QStringLiteral("In der Datei: \u201e");
    QTest::newRow("English") << 1 << QString();
    QTest::newRow("Spanish") << 2 << QStringLiteral("En el archivo: \u00ab");
    QTest::newRow("French") << 3 << QStringLiteral("Dans le fichier : \u00ab ");
    QTest::newRow("Italian") << 4 << QStringLiteral("Nel file: \u00ab");
}

// The rules write their messages in English into the files; the grid, its tooltips and the
// check before a save show them in the interface language, in every language.
void LanguagesTest::ruleMessagesInTheChosenLanguage() {
    QFETCH(int, position);
    QFETCH(QString, storedAs);
    if (!std::filesystem::exists(kSamples / "dnl/rule-branches.dnl"))
        QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    session_ = std::make_unique<uitest::Session>(std::move(registry));
    QVERIFY(session_->desktop->Start());
    Workflow& workflow = session_->desktop->workflow();
    session_->host.languageAnswers = {position};
    workflow.Language();
    QVERIFY(workflow.OpenFile((kSamples / "dnl/rule-branches.dnl").string()));
    QVERIFY(workflow.Convert());
    const bool english = position == 1;

    // Every rule message of the conversion is one the window knows how to translate.
    std::vector<const CParameterKR4*> messages;
    for (const CParameterKR4& record : *workflow.ColKR4())
        if (RecordProblem(record, *workflow.ColKR4()) == ProblemReason::Message &&
            !record.SValue().empty() &&
            !std::isdigit(static_cast<unsigned char>(record.SValue()[0]))) {
            QVERIFY2(RecogniseStoredMessage(record.SValue()), record.SValue().c_str());
            messages.push_back(&record);
        }
    QVERIFY2(messages.size() >= 50, qPrintable(QString::number(messages.size())));

    // The grid shows each in the language, the tooltip the stored text as well.
    TargetGridModel* model = Window().TargetModel();
    model->SetAttentionOnly(true);
    int shown = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, TargetGridModel::ColumnValue);
        const QString text = cell.data(Qt::DisplayRole).toString();
        const QString tip = cell.data(Qt::ToolTipRole).toString();
        const CParameterKR4* record = model->Record(row);
        if (!RecogniseStoredMessage(record->SValue())) {
            QVERIFY2(english || !HoldsEnglishRuleMessage(text), qPrintable(text));
            continue;
        }
        ++shown;
        const QString stored = QString::fromStdString(record->SValue());
        if (english) {
            QCOMPARE(text.trimmed(), stored);
            continue;
        }
        QVERIFY2(!HoldsEnglishRuleMessage(text), qPrintable(text));
        QVERIFY2(tip.startsWith(text.trimmed()), qPrintable(tip));
        QVERIFY2(tip.contains(storedAs + stored), qPrintable(tip));
    }
    QCOMPARE(shown, static_cast<int>(messages.size()));

    // The check before a save lists them in the language too.
    QString listed;
    uitest::OnNextModal([&listed](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box != nullptr);
        listed = box->informativeText();
        box->reject();
    });
    QVERIFY(!workflow.Save());
    QVERIFY(!listed.isEmpty());
    QVERIFY2(english == HoldsEnglishRuleMessage(listed), qPrintable(listed));
}

QTEST_MAIN(LanguagesTest)
#include "tst_Languages.moc"

/*
 * Searches the target and source records for a parameter number or for words of a name and moves
 * the grid selection to the hit. The find dialog and the Find Next and Find Previous commands end
 * in FindParameter, which rebuilds the list of hits on every call and steps on from the last one.
 * The state kept between calls is the search text and the address of the last hit. A changed text
 * drops that address, so the search starts afresh.
 */
#include "ui/find/FindCommands.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/MainStatusBar.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"

namespace paramorph {

namespace {

// A search text that names a parameter: "1120", "P1120", "r19", "1120.2", "P1120:2".
struct NumberQuery {
    int number = -1;
    int index = -1;  // -1: any index
};

std::optional<NumberQuery> ParseNumberQuery(const QString& text) {
    // The digit limits keep both numbers within int. "P1120:2" gives number 1120 and index 2;
    // "1234567" has too many digits, does not match and is searched for as a word.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[PpRr]?\\s*(\\d{1,6})(?:\\s*[.:]\\s*(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    NumberQuery query;
    query.number = match.captured(1).toInt();
    if (match.hasCaptured(2) && !match.captured(2).isEmpty())
        query.index = match.captured(2).toInt();
    return query;
}

// What a search text asks for: a parameter by number, or the words of a name.
struct Query {
    std::optional<NumberQuery> number;
    QStringList words;

    // The words are split off even when the text is a number; Matches then ignores them.
    explicit Query(const QString& text)
        : number(ParseNumberQuery(text)),
          words(text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {}

    template <class Record>
    bool Matches(const Record& record, const std::string& name) const {
        // A number query does not look at names. Without an index it takes the record with index
        // 0, so "1120" finds that one and "1120.2" the one with index 2.
        if (number)
            return record.number() == number->number &&
                   (number->index < 0 ? record.index() == 0 : record.index() == number->index);
        const QString text = QString::fromStdString(name);
        // Every word must occur somewhere in the name, in any order and regardless of case; parts
        // of words count too. An empty word list would match everything, which is why
        // FindParameter turns blank text away.
        for (const QString& word : words)
            if (!text.contains(word, Qt::CaseInsensitive)) return false;
        return true;
    }
};

// One search result. FindHits sets exactly one of the two pointers, and Key() gives its address as
// the identity that the next search compares.
struct Hit {
    const CParameterKR4* target = nullptr;
    const CParameterKR3* source = nullptr;
    const void* Key() const {
        return target ? static_cast<const void*>(target) : static_cast<const void*>(source);
    }
};

// The matching records, the shown target set's first, each set in its order.
std::vector<Hit> FindHits(const Workflow& workflow, const Query& query) {
    // The hits point into the workflow's own sets, so the list is built anew for each search and
    // not kept.
    std::vector<Hit> hits;
    if (const ColKR4Set* set = workflow.ColKR4(); set && workflow.TargetShown()) {
        for (const CParameterKR4& record : *set)
            if (query.Matches(record, record.text() + " " + record.IndexText()))
                hits.push_back({&record, nullptr});
    }
    if (const ColKR3Set* set = workflow.ColKR3()) {
        for (const CParameterKR3& record : *set)
            if (query.Matches(record, record.text())) hits.push_back({nullptr, &record});
    }
    return hits;
}

}  // namespace

FindCommands::FindCommands(frmParamorph& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("FindCommands"));
    const Workflow* const workflow = &window.workflow();
    // The same two conditions under which FindHits has a set to walk through; all three commands
    // share them.
    auto anything = [workflow] {
        return workflow->ColKR3() != nullptr ||
               (workflow->ColKR4() != nullptr && workflow->TargetShown());
    };
    const QList<QKeySequence> findKeys = StandardKeys(QKeySequence::Find, "Ctrl+F");
    QMenu* edit = window.EditMenu();
    find_ = window.AddCommand(
        edit,
        {QStringLiteral("mnuFind"), MsgFind, findKeys, [this] { ShowFindDialog(); }, anything},
        nullptr, true);
    findNext_ = window.AddCommand(edit, {QStringLiteral("mnuFindNext"),
                                         MsgFindNext,
                                         {QKeySequence(Qt::Key_F3)},
                                         [this] { FindAgain(true); },
                                         anything});
    findPrevious_ = window.AddCommand(edit, {QStringLiteral("mnuFindPrevious"),
                                             MsgFindPrevious,
                                             {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
                                             [this] { FindAgain(false); },
                                             anything});
}

FindCommands* FindCommands::Of(const frmParamorph& window) {
    // Finds the object by the name its constructor sets, among the window's direct children. Both
    // the name and the window as parent are needed for this to work.
    return window.findChild<FindCommands*>(QStringLiteral("FindCommands"),
                                           Qt::FindDirectChildrenOnly);
}

bool FindCommands::FindParameter(const QString& text, bool forward) {
    if (text.trimmed().isEmpty()) return false;
    // The comparison is exact: "p1120" after "P1120" counts as a new text and starts again from
    // the first hit, or from the last when going backwards.
    if (text != findText_) {
        findText_ = text;
        lastHit_ = nullptr;
    }
    const std::vector<Hit> hits = FindHits(window_.workflow(), Query(text));
    if (hits.empty()) {
        window_.Status().ShowMessage(QString::fromStdString(
            ReplacePlaceholder(window_.workflow().Context().GetText(MsgNothingFound), "|1",
                               text.trimmed().toStdString())));
        return false;
    }
    // The starting point when the last hit is unset or no longer among the hits.
    std::size_t next = forward ? 0 : hits.size() - 1;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].Key() != lastHit_) continue;
        // Steps round in a circle. With three hits, forwards from 2 leads to (2 + 1) % 3 = 0 and
        // backwards from 0 to (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index
        // from dropping below zero.
        next = forward ? (i + 1) % hits.size() : (i + hits.size() - 1) % hits.size();
        break;
    }
    const Hit& hit = hits[next];
    // Kept as an address for comparison and never dereferenced.
    lastHit_ = hit.Key();
    if (hit.target) {
        TargetGridModel& model = *window_.TargetModel();
        int row = model.Reveal(hit.target);
        // A negative row while the attention filter is on may mean that the filter hides the
        // record. The filter is lifted only in this case, and the record is looked up once more.
        if (row < 0 && model.AttentionOnly()) {
            window_.SetAttentionOnly(false);
            row = model.Reveal(hit.target);
        }
        if (row >= 0) {
            window_.SelectTargetRow(row);
            window_.TDBGridKR4()->setFocus();
        }
        return true;
    }
    QTableView* grid = window_.TDBGridKR3();
    // A hidden grid cannot take the focus. Calling trigger() on the checked action acts like a
    // click on it and runs its triggered handlers, which setChecked() would not do.
    if (!grid->isVisible() && window_.Action(MenuItem::mnuKR4ParOnly)->isChecked())
        window_.Action(MenuItem::mnuKR4ParOnly)->trigger();
    const QModelIndex index =
        window_.SourceModel()->index(window_.SourceModel()->RowOf(hit.source), 1);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    grid->setFocus();
    return true;
}

void FindCommands::ShowFindDialog() {
    const AppContext& context = window_.workflow().Context();
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("frmFind"));
    dialog.setWindowTitle(QStringLiteral("Paramorph"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(LiteralCaption(context.GetText(MsgFindPrompt)), &dialog);
    label->setObjectName(QStringLiteral("lblFind"));
    // Starts with the last search text, selected so that typing replaces it.
    auto* field = new QLineEdit(findText_, &dialog);
    field->setObjectName(QStringLiteral("txtFind"));
    field->selectAll();
    label->setBuddy(field);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto button = [&](const char* name, int caption, QDialogButtonBox::ButtonRole role) {
        QPushButton* added = buttons->addButton(LiteralCaption(context.GetText(caption)), role);
        added->setObjectName(QString::fromLatin1(name));
        return added;
    };
    QPushButton* next = button("cmdFindNext", MsgFindNext, QDialogButtonBox::ActionRole);
    // Enter in the text field therefore searches forwards.
    next->setDefault(true);
    QPushButton* previous =
        button("cmdFindPrevious", MsgFindPrevious, QDialogButtonBox::ActionRole);
    QPushButton* close = button("cmdClose", MsgClose, QDialogButtonBox::RejectRole);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    // The dialog stays open after a search, so repeated clicks walk through the hits. Capturing
    // the locals by reference works because exec() does not return before the dialog closes.
    connect(next, &QPushButton::clicked, &dialog, [&] { FindParameter(field->text(), true); });
    connect(previous, &QPushButton::clicked, &dialog, [&] { FindParameter(field->text(), false); });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
}

void FindCommands::FindAgain(bool forward) {
    // The text is empty until a first non-blank search; the dialog then asks for one.
    if (findText_.isEmpty()) {
        ShowFindDialog();
        return;
    }
    FindParameter(findText_, forward);
}

}  // namespace paramorph

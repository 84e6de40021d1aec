/*
 * Puts the problems found before a save into one message box and turns the pressed button into a
 * PreSaveAnswer. The text has a count per reason first and then the first few problems, so the box
 * stays small however many there are. It blocks until answered and changes nothing itself; acting
 * on the answer is left to the caller.
 */
#include "ui/review/PreSaveCheck.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/MessageTable.h"
#include "app/RuleMessages.h"
#include "model/MessageNumbers.h"
#include "model/ValueFormat.h"
#include "ui/AccessKeys.h"

namespace paramorph {

PreSaveAnswer AskBeforeSave(QWidget* parent, const std::vector<Problem>& problems,
                            const std::function<std::string(int)>& text) {
    auto caption = [&](int n) { return QString::fromStdString(text(n)); };
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("frmCheckBeforeSave"));
    box.setWindowTitle(QStringLiteral("Paramorph"));
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(
        ReplacePlaceholder(text(MsgPreSaveProblems), "|1", std::to_string(problems.size()))));
    QString details;
    // Indexed by the numeric value of ProblemReason, which is why the index is cast back below;
    // reasons without problems get no line.
    const std::vector<std::size_t> counts = CountByReason(problems);
    for (std::size_t reason = 0; reason < counts.size(); ++reason) {
        if (counts[reason] == 0) continue;
        details += QStringLiteral("%1: %2\n")
                       .arg(caption(ReasonMessage(static_cast<ProblemReason>(reason))))
                       .arg(counts[reason]);
    }
    details += QLatin1Char('\n');
    // With 11 problems, 8 are listed and the closing line speaks of 3 more; with exactly 8 there
    // is no closing line.
    constexpr std::size_t kShownRows = 8;
    for (std::size_t i = 0; i < problems.size() && i < kShownRows; ++i) {
        const Problem& p = problems[i];
        // No " = " before a value that is not there.
        const QString value =
            TrimSpaces(p.value).empty()
                ? QString()
                : QStringLiteral(" = ") +
                      QString::fromStdString(LocalisedStoredMessage(p.value, text));
        // All four strings go into one arg() call, which fills the places in a single pass, so a
        // "%1" inside a value or name stays as it is.
        details += QStringLiteral("P%1%2   %3 (%4)\n")
                       .arg(QString::fromUtf8(p.key), value, QString::fromUtf8(p.name),
                            caption(ReasonMessage(p.reason)));
    }
    if (problems.size() > kShownRows) {
        details += QString::fromStdString(ReplacePlaceholder(
            text(MsgAndMore), "|1", std::to_string(problems.size() - kShownRows)));
    }
    box.setInformativeText(details.trimmed());
    // The answer is read from this list by position below: 0 is Review, 1 is Save anyway.
    // Reordering the entries means changing those tests too.
    const QList<QPushButton*> buttons = AddBoxButtons(
        box, {{caption(MsgReviewButton), QMessageBox::ActionRole, "cmdReview"},
              {caption(MsgSaveAnywayButton), QMessageBox::AcceptRole, "cmdSaveAnyway"},
              {caption(MsgCancel), QMessageBox::RejectRole, "cmdCancel"}});
    box.exec();
    if (box.clickedButton() == buttons[1]) return PreSaveAnswer::SaveAnyway;
    if (box.clickedButton() == buttons[0]) return PreSaveAnswer::Review;
    // Whatever is not one of the two buttons above counts as Cancel, including closing the box
    // with Escape.
    return PreSaveAnswer::Cancel;
}

}  // namespace paramorph

/*
 * Fills the status bar with a message, the two file names and the counts by state, reading files
 * and counts from the workflow. Nothing here watches the workflow: the fields change when Update
 * or ShowSaved is called. The message is separate from them, so Update leaves it standing. Fields
 * with nothing to show are hidden, which gives their room to the message.
 */
#include "ui/MainStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include "app/Review.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "ui/ElidedLabel.h"
#include "ui/UiText.h"

namespace paramorph {

MainStatusBar::MainStatusBar(QStatusBar* bar, const Workflow& workflow)
    : QObject(bar), bar_(bar), workflow_(workflow) {
    bar->setObjectName(QStringLiteral("staStatus"));
    bar->setSizeGripEnabled(true);
    // The message takes the room the fields leave and shows what does not fit as "…".
    message_ = new ElidedLabel(bar);
    message_->setObjectName(QStringLiteral("lblStatusMessage"));
    bar->addWidget(message_, 1);
    // The file names give way where the window is narrow; their tooltips give the paths.
    for (ElidedLabel** field : {&source_, &target_}) {
        *field = new ElidedLabel(bar, ElidedLabel::Room::Fit, 12);
        // Permanent widgets line up in the order they are added: source, target, counts, then
        // whatever AddField brings later.
        bar->addPermanentWidget(*field);
    }
    source_->setObjectName(QStringLiteral("lblStatusSource"));
    target_->setObjectName(QStringLiteral("lblStatusTarget"));
    counts_ = AddField(QStringLiteral("lblStatusCounts"));
}

QLabel* MainStatusBar::AddField(const QString& objectName) {
    auto* field = new QLabel(bar_);
    field->setObjectName(objectName);
    field->setTextFormat(Qt::PlainText);
    bar_->addPermanentWidget(field);
    return field;
}

void MainStatusBar::ShowMessage(const QString& text) { message_->SetFullText(text); }

QString MainStatusBar::Message() const { return message_->FullText(); }

// Puts a record in the first group that fits, so none is counted twice. One whose status matches
// no branch is left out, and the sum can then be smaller than the set. Without a target set all
// counts are zero.
MainStatusBar::StatusCounts MainStatusBar::CountStates() const {
    StatusCounts counts;
    const ColKR4Set* set = workflow_.ColKR4();
    if (!set) return counts;
    for (const CParameterKR4& record : *set) {
        const int status = record.loginfo().ParType();
        // Tested first, so a read-only record without a value counts as read-only, not as waiting.
        // Waiting comes before converted for a like reason: a record at "converted" whose problem
        // is NotConverted still waits.
        if (record.ReadOnly() || status == ParTypeReadOnly)
            ++counts.readOnly;
        else if (status == ParTypeNotConverted ||
                 RecordProblem(record, *set) == ProblemReason::NotConverted)
            ++counts.waiting;
        else if (status == ParTypeConverted || status == ParTypeCopied)
            ++counts.converted;
        else if (status == ParTypeUserInput)
            ++counts.entered;
        else if (status == ParTypeDefault)
            ++counts.defaults;
    }
    return counts;
}

void MainStatusBar::Update() {
    auto fileField = [](ElidedLabel* field, int message, const std::string& path,
                        const QString& none) {
        const QString native = QDir::toNativeSeparators(QString::fromStdString(path));
        // The field shows only the file name and the tooltip the path: "/data/a.txt" appears as
        // "a.txt" in the message's wording. An empty path shows `none`, and the empty tooltip lets
        // the label fall back on its own text while that is cut.
        field->SetFullText(path.empty() ? none : UiText(message, QFileInfo(native).fileName()));
        field->SetFixedToolTip(native);
        // Must follow SetFullText, as visibility depends on the new text.
        field->setVisible(!field->FullText().isEmpty());
    };
    fileField(source_, MsgStatusSource, workflow_.SourceFile(), QString());
    // A target set without a file yet shows the "not saved" wording, so the field stays visible;
    // without a set and a path it is empty and hidden.
    const bool hasTarget = workflow_.ColKR4() != nullptr;
    fileField(target_, MsgStatusTarget, workflow_.TargetFile(),
              hasTarget ? UiText(MsgStatusTarget, UiText(MsgStatusNotSaved)) : QString());
    if (!hasTarget) {
        counts_->clear();
        counts_->hide();
        return;
    }
    const StatusCounts counts = CountStates();
    const QString separator = QStringLiteral("  ");
    counts_->setText(UiText(MsgStatusConverted, QString::number(counts.converted)) + separator +
                     UiText(MsgStatusWaiting, QString::number(counts.waiting)) + separator +
                     UiText(MsgStatusEntered, QString::number(counts.entered)) + separator +
                     UiText(MsgStatusDefaults, QString::number(counts.defaults)) + separator +
                     UiText(MsgStatusReadOnly, QString::number(counts.readOnly)));
    counts_->show();
}

// Reads the target path from the workflow, so it has to be called once the workflow holds the path
// just saved to.
void MainStatusBar::ShowSaved() {
    Update();
    ShowMessage(UiText(MsgStatusSavedTo,
                       QDir::toNativeSeparators(QString::fromStdString(workflow_.TargetFile()))));
}

}  // namespace paramorph

/*
 * Follows the links between source and target values in either direction, marks both grids and
 * words the result for the status bar. From a target record the links are read straight off its
 * log info; from a source value they are found by searching the log info of the shown target
 * records. Both directions collect pointers for the marks and names for the text, then hand one
 * set to each model.
 */
#include "ui/GridTrace.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "app/Review.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"

namespace paramorph {

namespace {

// The status is an index into the word table; one outside it gives an empty word, so TraceTarget
// then ends its text with "()".
QString StatusWord(const std::function<std::string(int)>& text, int status) {
    if (status < 0 || status >= static_cast<int>(std::size(MsgStatusWords))) return {};
    return QString::fromStdString(text(MsgStatusWords[status]));
}

QString SourceName(const CParameterKR3& source) {
    return (source.ReadOnly() ? QStringLiteral("r") : QStringLiteral("P")) +
           QString::fromStdString(source.key());
}

}  // namespace

QString TraceTarget(const CParameterKR4& record, SourceGridModel& sourceModel,
                    TargetGridModel& targetModel, const std::function<std::string(int)>& text) {
    std::unordered_set<const CParameterKR3*> sources;
    std::unordered_set<const CParameterKR4*> linked;
    QStringList from;
    if (const KR3List* list = record.loginfo().PeekColKR3Objects()) {
        for (const CParameterKR3* source : *list) {
            // Null entries are left out of the marks and of the text alike.
            if (!source) continue;
            sources.insert(source);
            from << SourceName(*source);
        }
    }
    if (const KR4List* list = record.loginfo().PeekColKR4Objects()) {
        for (const CParameterKR4* other : *list) {
            if (!other) continue;
            linked.insert(other);
            from << QString::fromStdString(DisplayKey(*other));
        }
    }
    // Both models get a set even when it is empty, so a record without links passes on empty
    // traces. The sets hold plain pointers and keep no record alive.
    sourceModel.SetTrace(std::move(sources));
    targetModel.SetTrace(std::move(linked));
    QString message = QString::fromStdString(DisplayKey(record));
    if (!from.isEmpty()) message += QStringLiteral(" \u2190 ") + from.join(QStringLiteral(", "));
    message +=
        QStringLiteral(" (") + StatusWord(text, record.loginfo().ParType()) + QStringLiteral(")");
    if (const std::optional<ProblemReason> problem = targetModel.ProblemOf(&record))
        message +=
            QStringLiteral(" \u2013 ") + QString::fromStdString(text(ReasonMessage(*problem)));
    return message;
}

// Matches by address, not by key: `source` must be the very object the log infos point to, since
// an equal copy would find nothing. Each call goes through the whole shown target set.
QString TraceSource(const CParameterKR3& source, const ColKR4Set* shownTarget,
                    SourceGridModel& sourceModel, TargetGridModel& targetModel) {
    std::unordered_set<const CParameterKR4*> fed;
    QStringList to;
    if (shownTarget) {
        for (const CParameterKR4& record : *shownTarget) {
            const KR3List* list = record.loginfo().PeekColKR3Objects();
            if (list && std::find(list->begin(), list->end(), &source) != list->end()) {
                fed.insert(&record);
                to << QString::fromStdString(DisplayKey(record));
            }
        }
    }
    // The source value is marked itself, also when it feeds nothing; the text is then its name
    // alone, without an arrow.
    sourceModel.SetTrace({&source});
    targetModel.SetTrace(std::move(fed));
    QString message = SourceName(source);
    if (!to.isEmpty()) message += QStringLiteral(" \u2192 ") + to.join(QStringLiteral(", "));
    return message;
}

}  // namespace paramorph

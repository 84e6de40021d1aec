#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace paramorph {

class ElidedLabel;
class Workflow;

// The main window's status bar: a message on the left ("Saved to ...", the trace of the
// current row, what Find did not find), the source and target file, and the counts of the
// target parameters by state. Further fields go to its right end (AddField).
class MainStatusBar : public QObject {
    Q_OBJECT
public:
    MainStatusBar(QStatusBar* bar, const Workflow& workflow);

    QLabel* AddField(const QString& objectName);
    void ShowMessage(const QString& text);
    // The whole message, also where the status bar shows only part of it.
    QString Message() const;
    // Re-reads the file names and counts.
    void Update();
    // "Saved to <target file>".
    void ShowSaved();

    ElidedLabel* SourceField() const { return source_; }
    ElidedLabel* TargetField() const { return target_; }
    QLabel* CountsField() const { return counts_; }

    // Target parameters by state: converted (or copied), waiting for input, entered by the
    // user, defaults accepted, read-only. Waiting are the records still at "not converted" and
    // those whose value is empty where one belongs (a rule that wrote nothing): the same the
    // review and the check before saving count as "waiting for a decision".
    struct StatusCounts {
        int converted = 0;
        int waiting = 0;
        int entered = 0;
        int defaults = 0;
        int readOnly = 0;
    };
    StatusCounts CountStates() const;

private:
    QStatusBar* bar_;
    const Workflow& workflow_;
    ElidedLabel* message_ = nullptr;
    ElidedLabel* source_ = nullptr;
    ElidedLabel* target_ = nullptr;
    QLabel* counts_ = nullptr;
};

}  // namespace paramorph

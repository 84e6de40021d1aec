#pragma once

#include <QLabel>
#include <QString>

namespace paramorph {

// A one-line label for a message of any length, such as the status bar's: it takes the room
// its layout gives it and no more, shows what does not fit as "…" in the middle (so the start,
// what happened, and the end, a file name or the text searched for, stay readable), and gives
// the whole text as its tooltip while part of it is hidden.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return fullText_; }
    // Whether part of the text is hidden.
    bool IsElided() const { return text() != fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room for this many characters at least: a start, "…" and an end stay readable.
    static constexpr int kMinimumCharacters = 24;

    void Elide();

    QString fullText_;
};

}  // namespace paramorph

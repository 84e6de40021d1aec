#pragma once

#include <QLabel>
#include <QString>

namespace paramorph {

// A one-line label for a text of any length, such as the status bar's message and file names:
// it takes the room its layout gives it and no more, shows what does not fit as "…" in the
// middle (so the start, what happened, and the end, a file name or the text searched for,
// stay readable), and gives the whole text as its tooltip while part of it is hidden.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    // How the label asks for room: Fill takes what its layout has left and asks for its
    // minimum only (a message); Fit asks for its whole text and gives way down to its
    // minimum where the room is short (a field beside others).
    enum class Room { Fill, Fit };
    explicit ElidedLabel(QWidget* parent = nullptr, Room room = Room::Fill,
                         int minimumCharacters = 16);

    void SetFullText(const QString& text);
    // A tooltip shown whether or not the text is cut (a file's whole path, for instance);
    // empty: the whole text while it is cut.
    void SetFixedToolTip(const QString& tip);
    const QString& FullText() const { return fullText_; }
    // Whether part of the text is hidden.
    bool IsElided() const { return text() != fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room for this many characters at least: a start, "…" and an end stay readable.
    Room room_;
    int minimumCharacters_;

    void Elide();

    QString fullText_;
    QString fixedToolTip_;
};

}  // namespace paramorph

#include "ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace paramorph {

ElidedLabel::ElidedLabel(QWidget* parent, Room room, int minimumCharacters)
    : QLabel(parent), room_(room), minimumCharacters_(minimumCharacters) {
    setTextFormat(Qt::PlainText);
    // Never so narrow that nothing of the text is seen. A message takes what is left and its
    // own width asks for no room, so a long message does not widen the window.
    setSizePolicy(room == Room::Fill ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text) {
    // One line: a line break would be elided away unseen.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    fullText_ = line;
    updateGeometry();
    Elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * minimumCharacters_ + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    if (room_ == Room::Fill) return minimumSizeHint();
    return {qMax(minimumSizeHint().width(),
                 fontMetrics().horizontalAdvance(fullText_) + 2 * margin() + 4),
            QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideMiddle, room);
    if (shown != text()) setText(shown);
    setToolTip(!fixedToolTip_.isEmpty() ? fixedToolTip_
               : shown == fullText_     ? QString()
                                        : fullText_);
}

void ElidedLabel::SetFixedToolTip(const QString& tip) {
    fixedToolTip_ = tip;
    Elide();
}

}  // namespace paramorph

#include "ui/Picture.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include "ui/Twips.h"
#include "ui/UiResources.h"

namespace paramorph {

Picture::Picture(QWidget* parent) : QWidget(parent) {
    InitUiResources();
    setObjectName(QStringLiteral("Picture"));
    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    image1_ = new QLabel(picture1_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    const QPixmap pixmap(QStringLiteral(":/images/start.png"));
    image1_->setPixmap(pixmap);
    lblCopyright_ = new QLabel(picture1_);
    lblCopyright_->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // Designed layout: the picture box holds the image at its natural size.
    const QSize natural = pixmap.isNull() ? QSize(480, 300) : pixmap.size();
    // The 480 by 300 fallback for a picture that did not load keeps the divisors here and in
    // Arrange above zero.
    designedBox_ = QRect(QPoint(0, 0), natural);
    designedImage_ = QRect(QPoint(0, 0), natural);
    ratio_ = static_cast<double>(natural.height()) / natural.width();
    picture1_->setGeometry(designedBox_);
    image1_->setGeometry(designedImage_);
    image1_->lower();
    resize(natural);
}

void Picture::SetCopyright(const QString& text) {
    lblCopyright_->setText(text);
    // Arrange places the label by its width and height, so the label must first fit the new text.
    lblCopyright_->adjustSize();
    Arrange();
}

QString Picture::Copyright() const { return lblCopyright_->text(); }

void Picture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void Picture::Arrange() {
    // The box takes the full width unless that makes it too tall; then the full height.
    int boxWidth = width();
    // With ratio 0.625 and a control of 800 by 400, the full width gives height 500, which is too
    // tall; the height becomes 400, the width 640, and the box starts 80 pixels from the left.
    int boxHeight = static_cast<int>(boxWidth * ratio_);
    if (boxHeight > height()) {
        boxHeight = height();
        boxWidth = static_cast<int>(boxHeight / ratio_);
    }
    picture1_->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth,
                           boxHeight);

    image1_->hide();
    const double scaleX = static_cast<double>(boxWidth) / designedBox_.width();
    const double scaleY = static_cast<double>(boxHeight) / designedBox_.height();
    const QRect image(static_cast<int>(designedImage_.left() * scaleX),
                      static_cast<int>(designedImage_.top() * scaleY),
                      static_cast<int>(designedImage_.width() * scaleX),
                      static_cast<int>(designedImage_.height() * scaleY));
    image1_->setGeometry(image);

    const int margin = TwipsToPixels(100, LogicalDpi(this));
    // Coordinates are relative to the picture box, the label's parent. A label too wide to leave
    // space at its left is hidden, and a later, wider layout shows it again.
    const int labelLeft = image.left() + image.width() - lblCopyright_->width() - margin;
    if (labelLeft <= 0) {
        lblCopyright_->hide();
    } else {
        lblCopyright_->move(labelLeft,
                            image.top() + image.height() - lblCopyright_->height() - margin);
        lblCopyright_->show();
        lblCopyright_->raise();
    }
    image1_->show();
}

}  // namespace paramorph

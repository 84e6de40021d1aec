#pragma once

#include <QRect>
#include <QWidget>

class QLabel;

namespace paramorph {

// The start picture: the program picture scaled to the control, keeping its proportions,
// with the copyright line in the lower right corner of the image.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    void SetCopyright(const QString& text);
    QString Copyright() const;

    QWidget* Picture1() const { return picture1_; }
    QLabel* Image1() const { return image1_; }
    QLabel* lblCopyright() const { return lblCopyright_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QWidget* picture1_;
    QLabel* image1_;
    QLabel* lblCopyright_;
    // The designed geometry, remembered when the control is created.
    QRect designedBox_;
    QRect designedImage_;
    double ratio_ = 1.0;  // height / width of the picture box
};

}  // namespace paramorph

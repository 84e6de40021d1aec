/*
 * The constructor picks a path, reads the whole file, turns its bytes into lines and puts them in
 * a list above a Close button. No layout object is involved: Arrange sizes both widgets and places
 * the button, at the end of construction and again on each resize event.
 */
#include "ui/frmReadMe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringDecoder>

#include "model/MessageNumbers.h"
#include "ui/Twips.h"
#include "ui/UiText.h"

namespace paramorph {

namespace {
// The readme files are UTF-8; a file saved in the single-byte code page still shows.
QString DecodeText(const QByteArray& bytes) {
    // The error flag means something only after the bytes have been decoded. A single invalid
    // sequence, such as a byte 0xE4 followed by a plain letter, sends the whole file to Latin-1,
    // which has a character for every byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}
}  // namespace

QString frmReadMe::ReadMePath(const QString& programFolder, const QString& textExtension) {
    const QString name = QStringLiteral("readme") + textExtension;
    const QString beside = QDir(programFolder).filePath(name);
    // An installation on Linux keeps them in share/paramorph beside bin/.
    const QString shared =
        QDir(programFolder).filePath(QStringLiteral("../share/paramorph/") + name);
    // The shared path is returned only when it alone exists. With neither file present the result
    // is the path beside the program, so a caller still has to test for existence. From /usr/bin
    // the shared folder becomes /usr/share/paramorph.
    if (!QFileInfo::exists(beside) && QFileInfo::exists(shared)) return QDir::cleanPath(shared);
    return beside;
}

frmReadMe::frmReadMe(const QString& programFolder, const QString& textExtension, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmReadMe"));
    setWindowTitle(QStringLiteral("Paramorph"));
    setModal(true);
    lstReadme_ = new QListWidget(this);
    lstReadme_->setObjectName(QStringLiteral("lstReadme"));
    lstReadme_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstReadme_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstReadme_->move(TwipsToPixels(120, LogicalDpi(this)), TwipsToPixels(120, LogicalDpi(this)));
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);

    QFile file(ReadMePath(programFolder, textExtension));
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        QString text = DecodeText(file.readAll());
        // Pairs go first: replacing single CRs first would make two line ends of each CR LF and
        // show blank rows. "a\r\nb\r\n" becomes "a\nb\n", splits into "a", "b" and "", and ends as
        // two rows.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line end
        lstReadme_->addItems(lines);
    }
    cmdClose_->setText(UiText(MsgClose));
    resize(720, 520);
    // A hidden widget receives its resize event only when it is shown, so the first placement is
    // made here, after the caption that the button's size hint depends on.
    Arrange();
}

void frmReadMe::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Arrange();
}

void frmReadMe::Arrange() {
    // The margins count from the outer size of the window, as its layout was designed.
    const double dpi = LogicalDpi(this);
    const QSize outer = frameGeometry().size();
    const QSize button = cmdClose_->sizeHint();
    cmdClose_->resize(button);
    const int left = outer.width() - button.width() - TwipsToPixels(200, dpi);
    const int top = outer.height() - button.height() - TwipsToPixels(500, dpi);
    cmdClose_->move(left, top);
    const int listWidth = outer.width() - 2 * lstReadme_->x() - TwipsToPixels(100, dpi);
    // At 96 dpi the list starts 8 pixels down and is 20 pixels shorter than top, which leaves 12
    // pixels above the button. A very small window makes these differences negative, hence the
    // clamp to 0.
    const int listHeight = top - TwipsToPixels(300, dpi);
    lstReadme_->resize(qMax(0, listWidth), qMax(0, listHeight));
}

}  // namespace paramorph

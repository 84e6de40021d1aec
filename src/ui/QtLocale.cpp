/*
 * Reads numbers and writes dates and times by the system's regional settings. The separators are
 * fixed at construction, while ShortDate and ShortTime query the system locale on each call.
 */
#include "ui/QtLocale.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace paramorph {

QtLocale::QtLocale() {
    const QLocale locale = QLocale::system();
    const QString decimal = locale.decimalPoint();
    // A decimal point other than a comma leaves both defaults: "." for decimals, "," for groups.
    if (decimal == QStringLiteral(",")) {
        decimalSeparator_ = ',';
        groupSeparator_ = '.';
    }
}

std::optional<double> QtLocale::TextToDouble(std::string_view text) const {
    return ParseLocaleNumber(text, decimalSeparator_, groupSeparator_);
}

std::string QtLocale::ShortDate(const std::tm& time) const {
    // std::tm counts years from 1900 and months from 0; QDate takes the full year and months from
    // 1.
    const QDate date(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

std::string QtLocale::ShortTime(const std::tm& time) const {
    // The regional time with seconds, without the time zone the long format may carry.
    const QTime clock(time.tm_hour, time.tm_min, time.tm_sec);
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removes a run of "t" with the blanks before it: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return QLocale::system().toString(clock, format.trimmed()).toStdString();
}

}  // namespace paramorph

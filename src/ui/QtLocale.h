#pragma once

#include "model/Locale.h"

namespace paramorph {

// The user's regional settings as the desktop program sees them: decimal separator and
// digit grouping for reading numbers, short date and time formats.
class QtLocale : public Locale {
public:
    QtLocale();

    std::optional<double> TextToDouble(std::string_view text) const override;
    std::string ShortDate(const std::tm& time) const override;
    std::string ShortTime(const std::tm& time) const override;

private:
    char decimalSeparator_ = '.';
    char groupSeparator_ = ',';
};

}  // namespace paramorph

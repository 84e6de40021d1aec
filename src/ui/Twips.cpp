/*
 * Reads a widget's horizontal logical DPI, taking 96 without a widget or a positive reading.
 */
#include "ui/Twips.h"

#include <QWidget>

namespace paramorph {

double LogicalDpi(const QWidget* widget) {
    const int dpi = widget ? widget->logicalDpiX() : 0;
    return dpi > 0 ? dpi : 96.0;
}

}  // namespace paramorph

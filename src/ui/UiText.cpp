#include "ui/UiText.h"

namespace paramorph {

namespace {
UiTextLookup& Lookup() {
    static UiTextLookup lookup;
    return lookup;
}
}  // namespace

void SetUiTextLookup(UiTextLookup lookup) { Lookup() = std::move(lookup); }

QString UiText(int n) {
    const UiTextLookup& lookup = Lookup();
    return lookup ? QString::fromStdString(lookup(n)) : QStringLiteral("No text");
}

}  // namespace paramorph

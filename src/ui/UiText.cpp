/*
 * Fetches interface texts by number through one process-wide lookup function that is installed at
 * run time, and builds captions for faults and stored rule messages on top of it. Without a
 * lookup, every number gives "No text".
 */
#include "ui/UiText.h"

#include "app/RuleMessages.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {
UiTextLookup& Lookup() {
    static UiTextLookup lookup;
    return lookup;
}
const void*& LookupOwner() {
    static const void* owner = nullptr;
    return owner;
}
}  // namespace

void SetUiTextLookup(UiTextLookup lookup, const void* owner) {
    Lookup() = std::move(lookup);
    LookupOwner() = owner;
}

// Only the owner that installed the current lookup can remove it, so an object released late does
// not take away its successor's.
void ReleaseUiTextLookup(const void* owner) {
    if (LookupOwner() != owner) return;
    Lookup() = nullptr;
    LookupOwner() = nullptr;
}

QString UiText(int n) {
    const UiTextLookup& lookup = Lookup();
    return lookup ? QString::fromStdString(lookup(n)) : QStringLiteral("No text");
}

QString UiText(int n, const QString& value) {
    QString text = UiText(n);
    // Left to right; an inserted value is not searched again.
    const QString placeholder = QStringLiteral("|1");
    qsizetype from = 0;
    while ((from = text.indexOf(placeholder, from)) >= 0) {
        text.replace(from, placeholder.size(), value);
        // Steps past the inserted value: with "|1" as the value, searching it again would never
        // end.
        from += value.size();
    }
    return text;
}

// Fault texts other than these three are shown unchanged.
QString FaultCaption(const std::string& faultText) {
    if (faultText == FaultTextAboveMax) return UiText(MsgValueAboveMax);
    if (faultText == FaultTextBelowMin) return UiText(MsgValueBelowMin);
    if (faultText == FaultTextInput) return UiText(MsgInputFaulty);
    return QString::fromStdString(faultText);
}

QString StoredMessageCaption(const std::string& stored) {
    return QString::fromStdString(
        LocalisedStoredMessage(stored, [](int n) { return UiText(n).toStdString(); }));
}

}  // namespace paramorph

/*
 * Describes the menu tree and fills the state a window draws from: flags, captions and the
 * headings of both grids. A fixed table gives the parent of an item, and Usable follows the
 * parents to decide whether it can be chosen. Captions are set in two stages: SetMenuCaptions
 * writes the general texts and the standard line's wording, then SetLineCaptions replaces those
 * that depend on the drive line. Because the first stage puts the standard wording back, the
 * second has to follow it again whenever a drive line is known.
 */
#include "app/MenuState.h"

#include <array>

#include "app/AppContext.h"
#include "model/MessageNumbers.h"

namespace paramorph {

namespace {

using M = MenuItem;

// The rows must stand in the order of the MenuItem values, because InfoOf uses the value as index.
// The parent is empty for a top-level menu, and the last flag is true for the mnuLine rows.
constexpr std::array<MenuItemInfo, kMenuItemCount> kItems = {{
    {M::mnuFile, "mnuFile", std::nullopt, false},
    {M::mnuOpen, "mnuOpen", M::mnuFile, false},
    {M::mnuStore, "mnuStore", M::mnuFile, false},
    {M::mnuStoreAt, "mnuStoreAt", M::mnuFile, false},
    {M::mnuLine1, "mnuLine1", M::mnuFile, true},
    {M::mnuTerminate, "mnuTerminate", M::mnuFile, false},
    {M::mnuConvert, "mnuConvert", std::nullopt, false},
    {M::mnuConvertKR3, "mnuConvertKR3", M::mnuConvert, false},
    {M::mnuDefaultKR4, "mnuDefaultKR4", M::mnuConvert, false},
    {M::mnuClearKR4S, "mnuClearKR4S", M::mnuConvert, false},
    {M::mnuView, "mnuView", std::nullopt, false},
    {M::mnuKR4ParOnly, "mnuKR4ParOnly", M::mnuView, false},
    {M::mnuShowLogFile, "mnuShowLogFile", M::mnuView, false},
    {M::mnuExtras, "mnuExtras", std::nullopt, false},
    {M::mnuLanguage, "mnuLanguage", M::mnuExtras, false},
    {M::mnuLine2, "mnuLine2", M::mnuExtras, true},
    {M::mnuStartTessaro, "mnuStartTessaro", M::mnuExtras, false},
    {M::mnuInfo, "mnuInfo", std::nullopt, false},
    {M::mnuDriveInfo, "mnuDriveInfo", M::mnuInfo, false},
    {M::mnuLine3, "mnuLine3", M::mnuInfo, true},
    {M::mnuReadMe, "mnuReadMe", M::mnuInfo, false},
    {M::mnuLine4, "mnuLine4", M::mnuInfo, true},
    {M::mnuVersionInfo, "mnuVersionInfo", M::mnuInfo, false},
}};

}  // namespace

std::span<const MenuItemInfo> MenuItems() { return kItems; }

const MenuItemInfo& InfoOf(MenuItem item) { return kItems[static_cast<std::size_t>(item)]; }

// Switching off a menu head is enough to block its children in Usable: mnuTerminate is not
// disabled here, yet it is unusable while mnuFile is. mnuLine2 is hidden together with
// mnuStartTessaro, the only item that follows it in its menu.
MenuState::MenuState() {
    // Disabled until the initialisation has found a tool.
    (*this)[M::mnuFile].enabled = false;
    (*this)[M::mnuOpen].enabled = false;
    (*this)[M::mnuStore].enabled = false;
    (*this)[M::mnuStoreAt].enabled = false;
    (*this)[M::mnuConvert].enabled = false;
    (*this)[M::mnuConvertKR3].enabled = false;
    (*this)[M::mnuDefaultKR4].enabled = false;
    (*this)[M::mnuClearKR4S].enabled = false;
    (*this)[M::mnuView].enabled = false;
    (*this)[M::mnuLine2].visible = false;
    (*this)[M::mnuStartTessaro].visible = false;
    (*this)[M::mnuStartTessaro].enabled = false;
    (*this)[M::mnuDriveInfo].enabled = false;
    (*this)[M::mnuReadMe].caption = "Read.me";
}

// Walks from the item up to its top-level menu and stops at the first one disabled or hidden;
// mnuOpen needs both itself and mnuFile. The loop ends because top-level rows have no parent, so
// the parents in the table must not form a circle.
bool MenuState::Usable(MenuItem item) const {
    std::optional<MenuItem> current = item;
    while (current) {
        const MenuItemState& state = (*this)[*current];
        if (!state.enabled || !state.visible) return false;
        current = InfoOf(*current).parent;
    }
    return true;
}

void SetMenuCaptions(MenuState& state, const AppContext& context) {
    struct Caption {
        M item;
        int message;
    };
    static constexpr Caption kCaptions[] = {
        {M::mnuFile, MsgMenuFile},
        {M::mnuOpen, MsgMenuOpen},
        {M::mnuStore, MsgMenuSaveStandard},
        {M::mnuStoreAt, MsgMenuSaveAsStandard},
        {M::mnuTerminate, MsgMenuExit},
        {M::mnuConvert, MsgMenuConvert},
        {M::mnuView, MsgMenuView},
        {M::mnuExtras, MsgMenuOptions},
        {M::mnuLanguage, MsgMenuLanguage},
        {M::mnuInfo, MsgMenuHelp},
        {M::mnuDriveInfo, MsgMenuDriveInfo},
        {M::mnuVersionInfo, MsgMenuAbout},
        {M::mnuShowLogFile, MsgMenuShowLog},
        {M::mnuStartTessaro, MsgMenuStartTessaro},
        // Until a drive line is known the line captions read as for the standard line.
        {M::mnuConvertKR3, MsgMenuConvertStandard},
        {M::mnuDefaultKR4, MsgMenuAcceptDefaultsStandard},
        {M::mnuClearKR4S, MsgMenuDeleteTargetStandard},
        {M::mnuKR4ParOnly, MsgMenuTargetOnlyStandard},
    };
    for (const Caption& c : kCaptions) state[c.item].caption = context.GetText(c.message);
    state.sourceGridCaption = context.GetText(MsgSourceGridStandard);
    state.targetGridCaption = context.GetText(MsgTargetGridStandard);

    static constexpr int kSourceColumns[] = {MsgColumnNumber, MsgColumnValue, MsgColumnUnit,
                                             MsgColumnName};
    // The bound is the size of the state's array, so the table needs at least as many entries.
    for (std::size_t i = 0; i < state.sourceColumnCaptions.size(); ++i) {
        state.sourceColumnCaptions[i] = context.GetText(kSourceColumns[i]);
    }
    static constexpr int kTargetColumns[] = {MsgColumnNumber, MsgColumnIndex,    0,
                                             MsgColumnValue,  MsgColumnUnit,     MsgColumnDefault,
                                             MsgColumnName,   MsgColumnIndexText};
    for (std::size_t i = 0; i < state.targetColumnCaptions.size(); ++i) {
        // Message 0 marks the third column, which has no heading: it gets an empty text without a
        // lookup.
        state.targetColumnCaptions[i] =
            kTargetColumns[i] == 0 ? std::string() : context.GetText(kTargetColumns[i]);
    }
    state.startPictureText = context.GetText(MsgCopyright);
}

void SetLineCaptions(MenuState& state, const AppContext& context, int driveLine) {
    // Any other drive line leaves the captions as they are.
    if (driveLine != DriveLineStandard && driveLine != DriveLineVector) return;
    // Added to the standard message number, so the vector text must come directly after the
    // standard one.
    const int vector = driveLine == DriveLineVector ? 1 : 0;
    state.windowCaption = context.GetText(MsgWindowCaptionStandard + vector);
    // The two save commands step by 2 instead: with the standard text at n, the vector text is at
    // n + 2. Renumbering the messages must keep these distances.
    state[M::mnuStore].caption = context.GetText(MsgMenuSaveStandard + 2 * vector);
    state[M::mnuStoreAt].caption = context.GetText(MsgMenuSaveAsStandard + 2 * vector);
    state[M::mnuConvertKR3].caption = context.GetText(MsgMenuConvertStandard + vector);
    state[M::mnuDefaultKR4].caption = context.GetText(MsgMenuAcceptDefaultsStandard + vector);
    state[M::mnuClearKR4S].caption = context.GetText(MsgMenuDeleteTargetStandard + vector);
    state[M::mnuKR4ParOnly].caption = context.GetText(MsgMenuTargetOnlyStandard + vector);
    state.sourceGridCaption = context.GetText(MsgSourceGridStandard + vector);
    state.targetGridCaption = context.GetText(MsgTargetGridStandard + vector);
}

}  // namespace paramorph

#include "app/MenuState.h"

#include <array>

#include "app/AppContext.h"

namespace paramorph {

namespace {

using M = MenuItem;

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
        {M::mnuFile, 1},
        {M::mnuOpen, 2},
        {M::mnuStore, 3},
        {M::mnuStoreAt, 4},
        {M::mnuTerminate, 7},
        {M::mnuConvert, 8},
        {M::mnuView, 15},
        {M::mnuExtras, 18},
        {M::mnuLanguage, 19},
        {M::mnuInfo, 20},
        {M::mnuDriveInfo, 21},
        {M::mnuVersionInfo, 22},
        {M::mnuShowLogFile, 23},
        {M::mnuStartTessaro, 24},
        // Until a drive line is known the line captions read as for the standard line.
        {M::mnuConvertKR3, 9},
        {M::mnuDefaultKR4, 11},
        {M::mnuClearKR4S, 13},
        {M::mnuKR4ParOnly, 16},
    };
    for (const Caption& c : kCaptions) state[c.item].caption = context.GetText(c.message);
    state.sourceGridCaption = context.GetText(150);
    state.targetGridCaption = context.GetText(152);

    static constexpr int kSourceColumns[] = {154, 156, 157, 159};
    for (std::size_t i = 0; i < state.sourceColumnCaptions.size(); ++i) {
        state.sourceColumnCaptions[i] = context.GetText(kSourceColumns[i]);
    }
    static constexpr int kTargetColumns[] = {154, 155, 0, 156, 157, 158, 159, 160};
    for (std::size_t i = 0; i < state.targetColumnCaptions.size(); ++i) {
        state.targetColumnCaptions[i] =
            kTargetColumns[i] == 0 ? std::string() : context.GetText(kTargetColumns[i]);
    }
    state.logTexts = LogTexts::FromMessages([&context](int n) { return context.GetText(n); });
    state.startPictureText = context.GetText(282);
}

void SetLineCaptions(MenuState& state, const AppContext& context, int driveLine) {
    if (driveLine != DriveLineStandard && driveLine != DriveLineVector) return;
    const int vector = driveLine == DriveLineVector ? 1 : 0;
    state.windowCaption = context.GetText(170 + vector);
    state[M::mnuStore].caption = context.GetText(3 + 2 * vector);
    state[M::mnuStoreAt].caption = context.GetText(4 + 2 * vector);
    state[M::mnuConvertKR3].caption = context.GetText(9 + vector);
    state[M::mnuDefaultKR4].caption = context.GetText(11 + vector);
    state[M::mnuClearKR4S].caption = context.GetText(13 + vector);
    state[M::mnuKR4ParOnly].caption = context.GetText(16 + vector);
    state.sourceGridCaption = context.GetText(150 + vector);
    state.targetGridCaption = context.GetText(152 + vector);
}

}  // namespace paramorph

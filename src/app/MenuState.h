#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace paramorph {

class AppContext;

// The items of the main window's menu, in display order; the names are the control names.
enum class MenuItem {
    mnuFile,
    mnuOpen,
    mnuStore,
    mnuStoreAt,
    mnuLine1,
    mnuTerminate,
    mnuConvert,
    mnuConvertKR3,
    mnuDefaultKR4,
    mnuClearKR4S,
    mnuView,
    mnuKR4ParOnly,
    mnuShowLogFile,
    mnuExtras,
    mnuLanguage,
    mnuLine2,
    mnuStartTessaro,
    mnuInfo,
    mnuDriveInfo,
    mnuLine3,
    mnuReadMe,
    mnuLine4,
    mnuVersionInfo,
};
inline constexpr std::size_t kMenuItemCount =
    static_cast<std::size_t>(MenuItem::mnuVersionInfo) + 1;

// Static facts of a menu item.
struct MenuItemInfo {
    MenuItem item;
    std::string_view name;           // control name ("mnuOpen")
    std::optional<MenuItem> parent;  // the menu it is in; none for the top-level menus
    bool separator;
};
// All items in display order.
std::span<const MenuItemInfo> MenuItems();
const MenuItemInfo& InfoOf(MenuItem item);

struct MenuItemState {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

// Everything of the main window that the workflow decides: the menu items with their
// captions and states, the window and grid captions, the column headings, and which of the start
// picture and the two grids are shown. The window renders it; tests read it after each step.
struct MenuState {
    MenuState();  // the state at start-up

    std::array<MenuItemState, kMenuItemCount> items;
    std::string windowCaption = "Paramorph";
    std::string sourceGridCaption;                    // 150 / 151
    std::string targetGridCaption;                    // 152 / 153
    std::array<std::string, 4> sourceColumnCaptions;  // grid columns 0 to 3
    std::array<std::string, 8> targetColumnCaptions;  // grid columns 0 to 7 (2 stays empty)
    std::string startPictureText;                     // 282

    bool startPictureVisible = true;
    bool sourceGridVisible = false;
    bool targetGridVisible = false;
    bool targetEditing = false;  // value editing of the target grid switched on

    MenuItemState& operator[](MenuItem item) { return items[static_cast<std::size_t>(item)]; }
    const MenuItemState& operator[](MenuItem item) const {
        return items[static_cast<std::size_t>(item)];
    }

    // The user can reach the item: it and every menu above it are enabled and visible.
    bool Usable(MenuItem item) const;
};

// Captions that do not depend on the drive line, the column headings and the start
// picture's line, in the context's interface language.
void SetMenuCaptions(MenuState& state, const AppContext& context);
// Captions that depend on the drive line (nothing for 0).
void SetLineCaptions(MenuState& state, const AppContext& context, int driveLine);

}  // namespace paramorph

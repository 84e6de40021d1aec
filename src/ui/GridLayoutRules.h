#pragma once

#include <array>

namespace paramorph {

// Geometry of the main window's picture and grids, in twips. The rules set a size only
// when it comes out positive (picture) or not negative (grids); otherwise the previous size
// stays, so the state carries the previous layout.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

struct MainLayout {
    TwipsRect picture{500, 250, 0, 0};
    TwipsRect sourceGrid{100, 100, 0, 0};
    TwipsRect targetGrid{100, 100, 0, 0};
    std::array<int, 4> sourceColumns{390, 1530, 470, 2715};
    std::array<int, 8> targetColumns{450, 300, 240, 3000, 470, 1530, 2800, 2800};
    friend bool operator==(const MainLayout&, const MainLayout&) = default;
};

// The layout for an outer window size of width x height twips; `onlyTarget` when only the
// target grid is shown.
MainLayout ComputeMainLayout(const MainLayout& previous, int width, int height, bool onlyTarget);

// Width of the last column of each grid: what the other columns leave of the grid width,
// less 300, but at least the minimum (2715 source, 2800 target).
int SourceLastColumnWidth(int gridWidth);
int TargetLastColumnWidth(int gridWidth);

}  // namespace paramorph

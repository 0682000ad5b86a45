// Where the walk opens its menus: every menu one step (a row down and five
// columns right) from where the menu before it opened, the top menu one step on
// from the home position, at row 6, column 10; and how a menu's title shows.
#pragma once

#include "base/text.h"

#include <string>

constexpr int Cascade_RowStep = 1;
constexpr int Cascade_ColStep = 5;
constexpr int Cascade_HomeRow = 5;
constexpr int Cascade_HomeCol = 5;
// The title buffer of 128 bytes: a title shows cut to 125 columns, a blank on
// each side.
constexpr int Cascade_TitleSize = 128;

inline std::string Cascade_Title(const std::string& name) {
    std::string cut = name.substr(0, Text_CutToColumns(name, Cascade_TitleSize - 3));
    return " " + cut + " ";
}

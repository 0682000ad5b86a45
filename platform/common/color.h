// Attribute bytes to terminal colours: which pair and which video attributes a
// cell's attribute byte shows with, and the pairs to set up, for each of the
// three looks a terminal can give. Pure tables; the backend applies them.
#pragma once

#include <cstdint>
#include <vector>

enum class ColorScheme : uint8_t {
    Pairs128, // 16 colours and 129 or more pairs: one pair per fg/bg, pair 0 unused
    Pairs64,  // 8 colours and 64 pairs: bright foregrounds as bold
    Mono,     // the monochrome look, in the terminal's own colours
};

// The look a terminal supports; a colour terminal still shows mode 0, 2 or 7
// (and any mode, when the terminal has too few colours) in the monochrome look.
ColorScheme Color_Scheme(int colors, int pairs);
ColorScheme Color_SchemeFor(ColorScheme terminal, int mode);

struct CellLook {
    int pair;
    bool bold;
    bool blink;
    bool reverse;
    bool underline;
    bool invisible; // drawn as a blank
};

CellLook Color_Look(ColorScheme scheme, uint8_t attr);

// A pair in curses colour numbers. Pair 0 of the 64-pair look is grey on
// black: the backend sets it with assume_default_colors, not init_pair.
struct PairColors {
    int pair;
    int fg;
    int bg;
};

std::vector<PairColors> Color_Pairs(ColorScheme scheme);

// PC colour order to curses order: PC 1 is blue and 4 red, curses the other way.
int Color_Curses(int pcColor);

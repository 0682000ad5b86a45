/*
 * Turns a PC attribute byte into a colour pair and video attributes. The scheme is chosen from
 * what the terminal offers, then narrowed by the video mode, and the same scheme has to go to
 * Color_Pairs and Color_Look, because both number pairs with the same formulas.
 */
#include "platform/common/color.h"

namespace {

int Foreground(uint8_t attr) { return attr & 0x0F; }
int Background(uint8_t attr) { return (attr >> 4) & 0x07; }
bool Blinks(uint8_t attr) { return (attr & 0x80) != 0; }

// Starts at 1 because curses keeps pair 0 for the default colours; 15 on 7 gives 128, hence the
// 129 pairs asked for in Color_Scheme.
int Pair128(int fg, int bg) { return 1 + ((bg << 4) | fg); }
// Numbered so that grey on black (7 on 0), the PC's normal cell, is pair 0.
int Pair64(int fg, int bg) { return ((bg << 3) | fg) ^ 7; }

CellLook MonoLook(uint8_t attr) {
    CellLook look{0, false, Blinks(attr), false, false, false};
    // The mask leaves out the bright and blink bits, so 08h and 80h are invisible too.
    if ((attr & 0x77) == 0x00) {
        look.invisible = true;
        look.blink = false;
        return look;
    }
    look.reverse = (attr & 0x77) == 0x70;
    look.underline = !look.reverse && (attr & 0x07) == 0x01;
    look.bold = (attr & 0x08) != 0;
    return look;
}

} // namespace

ColorScheme Color_Scheme(int colors, int pairs) {
    if (colors >= 16 && pairs >= 129) return ColorScheme::Pairs128;
    if (colors >= 8 && pairs >= 64) return ColorScheme::Pairs64;
    return ColorScheme::Mono;
}

ColorScheme Color_SchemeFor(ColorScheme terminal, int mode) {
    return mode == 0 || mode == 2 || mode == 7 ? ColorScheme::Mono : terminal;
}

CellLook Color_Look(ColorScheme scheme, uint8_t attr) {
    int fg = Foreground(attr);
    int bg = Background(attr);
    switch (scheme) {
    case ColorScheme::Pairs128: return {Pair128(fg, bg), false, Blinks(attr), false, false, false};
    case ColorScheme::Pairs64:
        // The bright bit becomes bold: 1Eh is 14 on 1, so pair (8 | 6) ^ 7 = 9 in bold.
        return {Pair64(fg & 7, bg), (fg & 8) != 0, Blinks(attr), false, false, false};
    case ColorScheme::Mono: break;
    }
    return MonoLook(attr);
}

std::vector<PairColors> Color_Pairs(ColorScheme scheme) {
    std::vector<PairColors> pairs;
    if (scheme == ColorScheme::Pairs128) {
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg)
                pairs.push_back({Pair128(fg, bg), Color_Curses(fg), Color_Curses(bg)});
        }
    } else if (scheme == ColorScheme::Pairs64) {
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 8; ++fg)
                pairs.push_back({Pair64(fg, bg), Color_Curses(fg), Color_Curses(bg)});
        }
    }
    return pairs;
}

int Color_Curses(int pcColor) {
    // Bits 1 and 4 change places while green and bright stay: 6 becomes 3, 1 becomes 4.
    return (pcColor & 0x0A) | ((pcColor & 1) << 2) | ((pcColor & 4) >> 2);
}

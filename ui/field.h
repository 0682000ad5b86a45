// A one-line input field: the text typed so far (UTF-8), edited key by key,
// and drawn into a window row, scrolled so the end stays in view.
#pragma once

#include "ui/key.h"

#include <string>

struct Window;

constexpr int Field_CharMax = 255;

struct FieldState {
    std::string text; // UTF-8
    int chars = 0;    // characters in text
};

enum class FieldAction {
    None,    // a key the field does not use
    Changed, // the text changed
    Enter,
    Esc,
};

// Printable characters (code page 437 codes above 127 among them) add,
// Backspace removes the last character, Ctrl-U clears; control characters are
// ignored; at Field_CharMax characters nothing more is added.
FieldAction Field_Key(FieldState* f, KeyCode key);
// Draws the field on `width` cells from (row, col) of the window, the text's
// end (and the cursor after it) in view; the cursor is left after the text.
void Field_Draw(Window* w, int row, int col, int width, const FieldState& f);

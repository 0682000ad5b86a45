/*
 * Edits a line of UTF-8 text key by key and draws its tail into a window row. Field_Key keeps the
 * character count in step with the bytes, and Field_Draw relies on that count to decide how much
 * to scroll off.
 */
#include "ui/field.h"

#include "base/text.h"
#include "platform/platform.h"
#include "screen/win.h"

#include <string_view>

namespace {

constexpr KeyCode CtrlU = Key_PgUp; // Ctrl-U arrives as PgUp, but as no extended key

// The byte where the last character begins.
size_t LastCharStart(const std::string& s) {
    size_t pos = 0;
    size_t last = 0;
    while (pos < s.size()) {
        char32_t ch = 0;
        last = pos;
        pos += Text_Decode(s, pos, &ch);
    }
    return last;
}

} // namespace

FieldAction Field_Key(FieldState* f, KeyCode key) {
    if (key == Key_Enter) return FieldAction::Enter;
    if (key == Key_Esc) return FieldAction::Esc;
    if (key == Key_Backspace) {
        if (f->chars == 0) return FieldAction::None;
        f->text.erase(LastCharStart(f->text));
        --f->chars;
        return FieldAction::Changed;
    }
    // The PgUp key has the same code but sets Key_Extended, so it does not clear the text.
    if (key == CtrlU && Key_Extended == 0) {
        if (f->chars == 0) return FieldAction::None;
        f->text.clear();
        f->chars = 0;
        return FieldAction::Changed;
    }
    // Key_Char is negative as a KeyCode and would fail the range test below.
    bool typed = key == Key_Char; // a character code page 437 lacks
    if (!typed && (key < 32 || key > 255 || key == 127 || Key_Extended != 0))
        return FieldAction::None;
    if (f->chars >= Field_CharMax) return FieldAction::None;
    char32_t ch = typed       ? Key_LastChar()
                  : key < 128 ? static_cast<char32_t>(key)
                              : Plat_Cp437Char(static_cast<uint8_t>(key));
    Text_AppendUtf8(&f->text, ch);
    ++f->chars;
    return FieldAction::Changed;
}

void Field_Draw(Window* w, int row, int col, int width, const FieldState& f) {
    if (width < 2) return;
    // One cell stays free for the cursor after the text.
    int skip = f.chars - (width - 1);
    size_t pos = 0;
    for (; skip > 0 && pos < f.text.size(); --skip) {
        char32_t ch = 0;
        pos += Text_Decode(f.text, pos, &ch);
    }
    Win_Goto(w, row, col);
    int end = col + width;
    int cursor = col;
    while (pos < f.text.size()) {
        char32_t ch = 0;
        pos += Text_Decode(f.text, pos, &ch);
        if (w->curCol >= end - 1) break;
        if (Plat_CharShape(Plat_ShownChar(ch)) == Char_Wide && w->curCol + 2 > end - 1) break;
        Win_PutChar(w, ch);
    }
    // Taken before the blanks that wipe older, longer text move the window's cursor on.
    cursor = w->curCol;
    while (w->curCol < end && w->curCol < w->cols - 1) Win_PutChar(w, ' ');
    Win_Goto(w, row, cursor);
}

#include "ui/msg.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/text.h"

#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/key.h"
#include "ui/show.h"

#include <cstddef>

namespace {

constexpr int BoxRows = 4;
constexpr int BoxForeground = Colour_White;
constexpr int BoxBackground = Colour_Red;

void ToConsole(const std::string& text) {
    Plat_ConsoleOut(text.c_str());
    Plat_ConsoleOut("\n");
}

// Writes text from pos while it lasts and its characters end left of the right
// border column; a newline ends the row and is consumed. A character that would
// reach past the row goes to the next one whole. Returns where it stopped.
size_t PutRow(Window* box, const std::string& text, size_t pos, int endCol) {
    while (pos < text.size() && box->curCol < endCol) {
        if (text[pos] == '\n') return pos + 1;
        TextCluster c = Text_NextCluster(text, pos);
        if (box->curCol + c.width > endCol) break;
        Show_PutString(box, std::string_view(text).substr(pos, c.bytes));
        pos += c.bytes;
    }
    // A row filled exactly up to its newline: the newline still only ends it.
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return pos;
}

// The two text rows: the first from column 2, the second from column 1 with a
// blank in front. Text after a second newline has no row to go to.
void PutMessage(Window* box, const std::string& text, int cols) {
    Win_Goto(box, 1, 2);
    size_t pos = PutRow(box, text, 0, cols - 2);
    if (pos >= text.size()) return;
    Win_Goto(box, 2, 1);
    Win_PutChar(box, ' ');
    PutRow(box, text, pos, cols - 2);
}

void DrawBox(Window* box) {
    Win_Frame(box);
    if (Scr_ColoursApplied()) Win_SetColor(box, Colour_Background, BoxBackground, Blink_On);
    Win_Title(box, " ! ");
    if (Scr_ColoursApplied()) Win_SetColor(box, Colour_Background, BoxBackground, Blink_Off);
}

} // namespace

int Msg_ShowArgs(const char* format, const MsgArg* args, int count) {
    std::string text = Msg_Format(format, args, count);
    if (VideoState.background == nullptr) {
        ToConsole(text);
        return Dialog_Ok;
    }
    int rows = VideoState.rows;
    int cols = VideoState.cols;
    Window* saved = Win_OpenOver(BoxRows, cols, rows - 7, 0);
    if (saved == nullptr) Fatal_Exit();
    Window* box = Win_OpenColored(BoxRows, cols, rows - 7, 0, BoxForeground, BoxBackground);
    if (box == nullptr) {
        Win_Close(saved);
        Fatal_Exit();
    }
    DrawBox(box);
    PutMessage(box, text, cols);
    Win_Explode(box);
    // Any key closes the box; a wheel turn or a click is no answer to it.
    KeyCode key = Key_Get();
    while (key == Key_Mouse) key = Key_Get();
    Win_Free(box);
    Win_Close(saved);
    return key == Key_Esc ? Dialog_Esc : Dialog_Ok;
}

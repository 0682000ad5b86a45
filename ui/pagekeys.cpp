/*
 * Turns the keys the pager hands on into steps for it and rewrites the bottom frame row on each
 * paint. PageKeys_Open saves that row once the frame is drawn. PageKeys_Handle clears the last
 * key's words, lets an open prompt take the key, and otherwise sends it to the wheel, extended or
 * plain keys. Words and search state stay in PageAids, while moves and closing go back as a
 * PageStep. PageKeys_Paint restores the saved row and draws the prompt or the labels over it.
 */
#include "ui/pagekeys.h"

#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "screen/cells.h"
#include "ui/keyhelp.h"
#include "ui/msg.h"
#include "ui/uitext.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint8_t FrameHorizontal = 205; // code page 437
constexpr KeyCode Key_F3 = Key_Code(0x82);
constexpr KeyCode Key_ShiftF3 = Key_Code(0x92);
constexpr int Blank = ' ';

// ---- The bottom frame row ----------------------------------------------------

int BottomRow(const PageView& v) { return v.frame->rows - 1; }

// Keeps one cell per frame column. A column outside the cell array keeps the empty Cell, so
// positions in `bottom` still match frame columns.
void SaveBottom(PageAids* a, const PageView& v) {
    a->bottom.assign(static_cast<size_t>(v.frame->cols), Cell{});
    int total = Cells_Total();
    for (int c = 0; c < v.frame->cols; ++c) {
        int at = Cells_Index(v.frame, BottomRow(v), c);
        if (at >= 0 && at < total) a->bottom[static_cast<size_t>(c)] = v.frame->cells[at];
    }
}

// Whole cells go back, attributes included, which also removes the prompt's reverse cell and any
// label of the last paint.
void RestoreBottom(const PageAids& a, const PageView& v) {
    int total = Cells_Total();
    for (int c = 0; c < v.frame->cols && c < static_cast<int>(a.bottom.size()); ++c) {
        int at = Cells_Index(v.frame, BottomRow(v), c);
        if (at >= 0 && at < total) v.frame->cells[at] = a.bottom[static_cast<size_t>(c)];
    }
}

// One past the last column the footer takes (1 with no footer).
int FooterEnd(const PageAids& a) {
    int cols = static_cast<int>(a.bottom.size());
    char32_t rule = Plat_Cp437Char(FrameHorizontal);
    // Searches from the right, leaving out both corners, so rule characters inside the footer do
    // not end it early. The footer "Esc" with its blanks fills columns 2 to 6 and gives 7.
    for (int c = cols - 2; c >= 1; --c)
        if (a.bottom[static_cast<size_t>(c)].ch != rule) return c + 1;
    return 1;
}

void PutAt(const PageView& v, int col, const std::string& text) {
    if (Win_Goto(v.frame, BottomRow(v), col) == 1) Win_PutString(v.frame, text.c_str());
}

std::string Format(UiTextId id, int a, int b, int c = 0) {
    const MsgArg args[] = {Msg_Arg(a), Msg_Arg(b), Msg_Arg(c)};
    return Msg_Format(UiText_Get(id), args, 3);
}

std::string CountText(const PageSearch& s) {
    if (s.current < 0) return "";
    return Format(UiText_MatchCount, s.current + 1, static_cast<int>(s.matches.size()));
}

std::string NoticeText(const PageSearch& s) {
    if (s.notice == PageNotice::Wrapped) return UiText_Get(UiText_Wrapped);
    if (s.notice == PageNotice::NotFound) return UiText_Get(UiText_NotFound);
    return "";
}

std::string ColumnText(const PageView& v) {
    if (v.shift == 0) return "";
    const MsgArg args[] = {Msg_Arg(v.shift + 1)};
    return Msg_Format(UiText_Get(UiText_Column), args, 1);
}

// A count outranks the notice, and 0 is a count too: copying an empty page still reports its 0
// lines.
std::string CopiedText(const PageAids& a) {
    if (a.copied < 0) return a.notice;
    const MsgArg args[] = {Msg_Arg(a.copied)};
    return Msg_Format(UiText_Get(UiText_Copied), args, 1);
}

std::string PositionText(const PageView& v) {
    if (v.count <= v.pageSize) return "";
    return Format(UiText_Lines, v.first + 1, std::min(v.first + v.pageSize, v.count), v.count);
}

// Empty parts leave no gap. With nothing to show the result is empty, not blanks, which DrawLabels
// relies on to stop.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        out += out.empty() ? " " : "  ";
        out += p;
    }
    return out.empty() ? out : out + " ";
}

// Right of the footer, ending before the last rule cell and the corner; the
// least needed parts are left out first where the row has no room.
void DrawLabels(const PageAids& a, const PageView& v) {
    // The order is the priority: pop_back below drops the position first, then the column, and the
    // copy notice last.
    std::vector<std::string> parts = {CopiedText(a), NoticeText(a.search), CountText(a.search),
                                      ColumnText(v), PositionText(v)};
    int limit = v.frame->cols - 2;
    int from = FooterEnd(a) + 1;
    // A word for the last key, as "12 lines copied", goes over the footer
    // until the next key when the room beside it is too small.
    std::string notice = " " + parts.front() + " ";
    // At 80 columns `limit` is 78; with FooterEnd at 60, `from` is 61, and a 20-column notice
    // would start at 58, so it takes over the footer.
    if (!parts.front().empty() && limit - Text_Width(notice) < from) {
        if (Win_Goto(v.frame, BottomRow(v), 2) != 1) return;
        for (int c = 2; c < limit; ++c) Win_PutChar(v.frame, Blank);
        if (2 + Text_Width(notice) <= limit) PutAt(v, 2, notice);
        return;
    }
    // A notice that gets here fits by itself, so dropping parts ends with it shown at the latest.
    while (!parts.empty()) {
        std::string label = Joined(parts);
        int start = limit - Text_Width(label);
        if (label.empty()) return;
        if (start >= from) {
            PutAt(v, start, label);
            return;
        }
        parts.pop_back();
    }
}

// " Find: pattern  3/12 " over the footer, the field's end shown when the
// pattern is wider, a reverse cell where the next character goes.
void DrawPrompt(const PageAids& a, const PageView& v) {
    const PageSearch& s = a.search;
    int cols = v.frame->cols;
    std::string status = s.typed.empty() ? "" : s.current < 0 ? NoticeText(s) : CountText(s);
    std::string label = std::string(" ") + UiText_Get(UiText_FindPrompt) + " ";
    int start = 2;
    int end = cols - 2; // the rule cell and the corner stay
    // A long translation keeps at most half the row, so the field still shows.
    int labelMax = (end - start - 1) / 2;
    if (Text_Width(label) > labelMax && labelMax > 1)
        label = label.substr(0, Text_CutToColumns(label, labelMax - 1)) + " ";
    int statusCols = status.empty() ? 0 : Text_Width(status) + 2;
    // One cell stays free before the status block. At 80 columns a 7-column label and a 4-column
    // status leave 78 - 2 - 7 - 6 - 1 = 62 columns for the field and its caret.
    int fieldCols = end - start - Text_Width(label) - statusCols - 1;
    // The field needs a column of text and one for the caret. The status gives way first; if that
    // is not enough, the restored footer row stays as it is.
    if (fieldCols < 2) {
        status.clear();
        statusCols = 0;
        fieldCols = end - start - Text_Width(label) - 1;
    }
    if (fieldCols < 2) return;
    if (Win_Goto(v.frame, BottomRow(v), start) != 1) return;
    for (int c = start; c < end; ++c) Win_PutChar(v.frame, Blank);
    PutAt(v, start, label);
    std::string field = PageSearch_FieldText(s, fieldCols - 1);
    int fieldStart = start + Text_Width(label);
    PutAt(v, fieldStart, field);
    int caret = fieldStart + Text_Width(field);
    int at = Cells_Index(v.frame, BottomRow(v), caret);
    if (at >= 0 && at < Cells_Total()) v.frame->cells[at].attr = PageSearch_MatchAttr;
    if (!status.empty()) PutAt(v, end - statusCols + 1, status);
}

// ---- Keys ------------------------------------------------------------------

PageStep Wheel(const PageView& v) {
    MouseEvent e = Key_LastMouse();
    // Steps may leave the page's range: with `first` at 1 the wheel up asks for -2, and the pager
    // clamps it to 0.
    if (e.action == MouseAction::WheelDown) return PageStep_MoveTo(v.first + PageKeys_WheelLines);
    if (e.action == MouseAction::WheelUp) return PageStep_MoveTo(v.first - PageKeys_WheelLines);
    return PageStep_Stay(v); // a click on a page does nothing
}

// The whole text (y) or the lines in view (Y), to the terminal's clipboard.
PageStep Copy(PageAids* a, const PageView& v, bool whole) {
    int from = whole ? 0 : v.first;
    int to = whole ? v.count : std::min(v.first + v.pageSize, v.count);
    Plat_SetClipboard(PageKeys_CopyText(v.lines, from, to));
    // Set after PageKeys_Handle cleared it, so the count lasts until the next key.
    a->copied = to - from;
    return PageStep_Stay(v);
}

PageStep PlainKey(PageAids* a, KeyCode key, const PageView& v) {
    // At least one line, so d and u still move on a pane one line high.
    int half = std::max(v.pageSize / 2, 1);
    switch (key) {
    case 'q': return PageStep_Close(Dialog_Esc);
    case 'g': return PageStep_MoveTo(0);
    case 'G': return PageStep_MoveTo(v.maxFirst);
    case 'b': return PageStep_MoveTo(v.first - v.pageSize);
    case 'f': return PageStep_MoveTo(v.first + v.pageSize);
    case 'd': return PageStep_MoveTo(v.first + half);
    case 'u': return PageStep_MoveTo(v.first - half);
    case 'y': return Copy(a, v, true);
    case 'Y': return Copy(a, v, false);
    case 'h':
    case '?': KeyHelp_Show(KeyHelpPlace::Page); return PageStep_Stay(v);
    case '/': PageSearch_Open(&a->search, v.first); return PageStep_Redraw(v.first);
    case 'n': return PageSearch_Step(&a->search, true, v);
    case 'N': return PageSearch_Step(&a->search, false, v);
    default: return PageStep_Stay(v);
    }
}

PageStep ExtendedKey(PageAids* a, KeyCode key, const PageView& v) {
    switch (key) {
    case Key_F1: KeyHelp_Show(KeyHelpPlace::Page); return PageStep_Stay(v);
    case Key_F3: return PageSearch_Step(&a->search, true, v);
    case Key_ShiftF3: return PageSearch_Step(&a->search, false, v);
    default: return PageStep_Stay(v);
    }
}

} // namespace

// Call it after the footer is drawn, so the saved row includes it, and before PageSearch_Start, as
// the reset would discard that search.
void PageKeys_Open(PageAids* a, const PageView& v) {
    a->search = PageSearch{};
    a->search.current = -1;
    SaveBottom(a, v);
}

// The pager asks this before its own keys, so j or Space typed into a pattern does not move or
// close the page.
bool PageKeys_Prompting(const PageAids& a) { return a.search.prompting; }

void PageKeys_Notice(PageAids* a, const std::string& text) {
    a->copied = -1;
    a->notice = text;
}

std::string PageKeys_CopyText(const char* const* lines, int from, int to) {
    std::string out;
    for (int i = from; i < to; ++i) {
        std::string_view line(lines[i]);
        int col = 0;
        for (size_t pos = 0; pos < line.size();) {
            char32_t ch = 0;
            pos += Text_Decode(line, pos, &ch);
            if (ch == U'\t') {
                int next = Str_NextColumn(col, '\t');
                out.append(static_cast<size_t>(next - col), ' ');
                col = next;
                continue;
            }
            char32_t shown = Plat_ShownChar(ch);
            Text_AppendUtf8(&out, shown);
            // `col` follows the character as shown, since a later tab depends on it: with 8-column
            // stops, a tab after one wide character adds 6 blanks, not 7.
            CharShape shape = Plat_CharShape(shown);
            col += shape == Char_Wide ? 2 : shape == Char_Narrow ? 1 : 0;
        }
        out += '\n';
    }
    return out;
}

PageStep PageKeys_Handle(PageAids* a, KeyCode key, const PageView& v) {
    a->search.notice = PageNotice::None;
    // Cleared before dispatch, so whatever this key sets survives to the paint.
    PageKeys_Notice(a, "");
    if (a->search.prompting) return PageSearch_PromptKey(&a->search, key, v);
    if (key == Key_Mouse) return Wheel(v);
    // A typed character and an extended key can share a code, as Ctrl-J and Down do, so the flag
    // picks the table.
    if (Key_Extended != 0) return ExtendedKey(a, key, v);
    return PlainKey(a, key, v);
}

void PageKeys_Paint(const PageAids& a, const PageView& v) {
    PageSearch_Paint(a.search, v);
    if (a.bottom.empty()) return;
    RestoreBottom(a, v);
    if (a.search.prompting) {
        DrawPrompt(a, v);
        return;
    }
    DrawLabels(a, v);
}

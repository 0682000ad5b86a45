#include "ui/pagesearch.h"

#include "base/text.h"
#include "screen/cells.h"

#include <algorithm>

namespace {

constexpr int FirstPrintable = 32;
constexpr int LastCharacter = 255;
constexpr int Delete = 127;

// The top line that shows `line`: `from` when it is already on the page seen
// from there, else the line itself as near the top as the end allows.
int FirstShowing(const PageView& v, int line, int from) {
    if (line >= from && line < from + v.pageSize) return from;
    return std::min(line, v.maxFirst);
}

// The first match on or after `line`, else the first of all; -1 for none.
int FirstFrom(const std::vector<PageMatch>& m, int line) {
    if (m.empty()) return -1;
    auto it = std::lower_bound(m.begin(), m.end(), line,
                               [](const PageMatch& a, int l) { return a.line < l; });
    return it == m.end() ? 0 : static_cast<int>(it - m.begin());
}

void Clear(PageSearch* s) {
    s->matches.clear();
    s->current = -1;
}

// The matches of the pattern made ready, and the first from where the prompt
// opened; with none the page stays.
PageStep Match(PageSearch* s, const PageView& v) {
    Clear(s);
    if (s->typed.empty()) return PageStep_Redraw(s->startFirst);
    for (const FindMatch& m : Find_InLinesPrepared(v.lines, s->pattern))
        s->matches.push_back({m.line, m.col, m.cols});
    s->current = FirstFrom(s->matches, s->startFirst);
    if (s->current < 0) {
        s->notice = PageNotice::NotFound;
        return PageStep_Redraw(v.first);
    }
    const PageMatch& m = s->matches[static_cast<size_t>(s->current)];
    return PageStep_Redraw(FirstShowing(v, m.line, s->startFirst));
}

// The typed pattern changed: made ready again and found again.
PageStep Refind(PageSearch* s, const PageView& v) {
    s->pattern = Find_Prepare(s->typed);
    return Match(s, v);
}

void DropLastCharacter(PageSearch* s) {
    if (s->typed.empty()) return;
    size_t at = 0, last = 0;
    while (at < s->typed.size()) {
        last = at;
        char32_t ch = 0;
        at += Text_Decode(s->typed, at, &ch);
    }
    s->typed.erase(last);
    --s->typedChars;
}

// Characters arrive as their code page 437 codes, or as themselves (Key_Char)
// when the page lacks them; control codes and the keys that stand for cursor
// keys are no text.
bool AddCharacter(PageSearch* s, KeyCode key) {
    bool typed = key == Key_Char;
    if (!typed &&
        (Key_Extended != 0 || key < FirstPrintable || key > LastCharacter || key == Delete))
        return false;
    if (s->typedChars >= PageSearch_PatternMax) return true;
    Text_AppendUtf8(&s->typed, typed ? Key_LastChar() : Plat_Cp437Char(static_cast<uint8_t>(key)));
    ++s->typedChars;
    return true;
}

PageStep Accept(PageSearch* s, const PageView& v) {
    if (s->typed.empty()) return PageStep_Stay(v);
    s->prompting = false;
    if (s->matches.empty()) s->notice = PageNotice::NotFound;
    return PageStep_Redraw(v.first);
}

PageStep Cancel(PageSearch* s) {
    s->prompting = false;
    s->typed.clear();
    s->typedChars = 0;
    Clear(s);
    return PageStep_Redraw(s->startFirst);
}

} // namespace

void PageSearch_Open(PageSearch* s, int first) {
    s->prompting = true;
    s->typed.clear();
    s->typedChars = 0;
    s->startFirst = first;
    Clear(s);
}

PageStep PageSearch_PromptKey(PageSearch* s, KeyCode key, const PageView& v) {
    bool ctrlJ = key == Key_Down && Key_Extended == 0;
    if (key == Key_Esc) return Cancel(s);
    if (key == Key_Enter || ctrlJ) return Accept(s, v);
    if (key == Key_Backspace) {
        DropLastCharacter(s);
        return Refind(s, v);
    }
    if (key == Key_PgUp && Key_Extended == 0) { // Ctrl-U
        s->typed.clear();
        s->typedChars = 0;
        return Refind(s, v);
    }
    if (AddCharacter(s, key)) return Refind(s, v);
    return PageStep_Stay(v);
}

PageStep PageSearch_Step(PageSearch* s, bool forward, const PageView& v) {
    int n = static_cast<int>(s->matches.size());
    if (n == 0) return PageStep_Stay(v);
    int next = s->current + (forward ? 1 : -1);
    if (s->current < 0) next = forward ? 0 : n - 1;
    if (next < 0 || next >= n) {
        next = forward ? 0 : n - 1;
        s->notice = PageNotice::Wrapped;
    }
    s->current = next;
    return PageStep_MoveTo(FirstShowing(v, s->matches[static_cast<size_t>(next)].line, v.first));
}

PageStep PageSearch_Start(PageSearch* s, const FindPattern& pattern, int line, const PageView& v) {
    PageSearch_Open(s, std::max(line, 0));
    // The pattern's text is the one it was made from, already within the
    // most characters a pattern holds.
    s->typed = pattern.text;
    s->typedChars = static_cast<int>(pattern.key.size());
    s->pattern = pattern;
    PageStep step = Match(s, v);
    s->prompting = false;
    s->notice = PageNotice::None;
    return step;
}

void PageSearch_Paint(const PageSearch& s, const PageView& v) {
    int first = FirstFrom(s.matches, v.first);
    if (first < 0) return;
    int total = Cells_Total();
    for (size_t i = static_cast<size_t>(first); i < s.matches.size(); ++i) {
        const PageMatch& m = s.matches[i];
        int row = m.line - v.first;
        if (row < 0) break; // the search went round to the start
        if (row >= v.pageSize) break;
        int start = m.col - v.shift;
        int end = std::min(start + m.cols, static_cast<int>(v.pane->cols));
        for (int c = std::max(start, 0); c < end; ++c) {
            int at = Cells_Index(v.pane, row, c);
            if (at >= 0 && at < total) v.pane->cells[at].attr = PageSearch_MatchAttr;
        }
    }
}

std::string PageSearch_FieldText(const PageSearch& s, int cols) {
    std::string_view text(s.typed);
    size_t at = 0;
    while (at < text.size() && Text_Width(text.substr(at)) > cols)
        at += Text_NextCluster(text, at).bytes;
    return std::string(text.substr(at));
}

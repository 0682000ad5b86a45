/*
 * Turns brace markup into the text to show and a list of link spans, and measures how far apart
 * two texts are. The parser copies plain runs to the output as it goes, so a link's byte offset is
 * the output's length just before its text is appended. Columns are measured over that same
 * output, and only when a link is added.
 */
#include "help/links.h"

#include "base/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char Open = '{';
constexpr char Close = '}';
constexpr char Bar = '|';

// Keeps the columns of the shown text up to date only where a link needs them:
// the bytes measured so far and the column they end at.
struct Columns {
    size_t measured = 0;
    int col = 0;
};

// Measures only what was appended since the last call, going on from the column reached because a
// tab's width depends on where it starts. The text may only grow between calls.
int ColumnAt(const std::string& shown, Columns* c) {
    c->col = Text_ColumnsFrom(std::string_view(shown).substr(c->measured), c->col);
    c->measured = shown.size();
    return c->col;
}

// The link `{inner}` (braces taken off), or false when it shows as it stands.
bool SplitLink(std::string_view inner, std::string_view* shown, std::string_view* target) {
    // Only the first bar splits: `{a|b|c}` shows "a" and names the screen "b|c".
    size_t bar = inner.find(Bar);
    *target = bar == std::string_view::npos ? inner : inner.substr(bar + 1);
    *shown = bar == std::string_view::npos ? inner : inner.substr(0, bar);
    if (target->empty()) return false;
    // `{|Keys}` has no text of its own, so it shows its target, "Keys".
    if (shown->empty()) *shown = *target;
    return true;
}

void AddLink(std::string_view shown, std::string_view target, LinkLine* out, Columns* cols) {
    LinkSpan span;
    span.byte = static_cast<int>(out->shown.size());
    span.bytes = static_cast<int>(shown.size());
    span.col = ColumnAt(out->shown, cols);
    out->shown.append(shown);
    // For `ab{cd}` the link starts at column 2 and the output then ends at 4, so it is 2 columns
    // wide.
    span.cols = ColumnAt(out->shown, cols) - span.col;
    span.target.assign(target);
    out->links.push_back(std::move(span));
}

} // namespace

void Links_Parse(std::string_view text, LinkLine* out) {
    out->shown.clear();
    out->links.clear();
    out->unclosed = 0;
    Columns cols;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t brace = text.find(Open, pos);
        if (brace == std::string_view::npos) brace = text.size();
        out->shown.append(text.substr(pos, brace - pos));
        pos = brace;
        if (pos >= text.size()) break;
        // Tested before the search for a closing brace, so `{{x}` shows as "{x}" and makes no
        // link.
        if (pos + 1 < text.size() && text[pos + 1] == Open) {
            out->shown.push_back(Open);
            pos += 2;
            continue;
        }
        size_t close = text.find(Close, pos + 1);
        if (close == std::string_view::npos) {
            // Only the brace is passed over, so later ones are still examined: "{a {b" shows
            // unchanged and counts 2.
            ++out->unclosed;
            out->shown.push_back(Open);
            ++pos;
            continue;
        }
        std::string_view shown, target;
        if (SplitLink(text.substr(pos + 1, close - pos - 1), &shown, &target)) {
            AddLink(shown, target, out, &cols);
        } else {
            out->shown.append(text.substr(pos, close + 1 - pos));
        }
        pos = close + 1;
    }
}

int Links_Distance(std::string_view a, std::string_view b, int limit) {
    std::u32string x, y;
    for (size_t pos = 0; pos < a.size();) {
        char32_t ch = 0;
        pos += Text_Decode(a, pos, &ch);
        x.push_back(ch);
    }
    for (size_t pos = 0; pos < b.size();) {
        char32_t ch = 0;
        pos += Text_Decode(b, pos, &ch);
        y.push_back(ch);
    }
    int n = static_cast<int>(x.size()), m = static_cast<int>(y.size());
    // Each edit changes the length by at most one, so the distance is at least the difference in
    // length.
    if (std::abs(n - m) > limit) return limit + 1;
    // One row of the edit table is enough: after pass i, row[j] is the distance from the first i
    // characters of x to the first j of y. The old value up and to the left is kept in `diagonal`
    // before it is overwritten.
    std::vector<int> row(static_cast<size_t>(m) + 1);
    for (int j = 0; j <= m; ++j) row[static_cast<size_t>(j)] = j;
    for (int i = 1; i <= n; ++i) {
        int diagonal = row[0];
        row[0] = i;
        int least = row[0];
        for (int j = 1; j <= m; ++j) {
            int above = row[static_cast<size_t>(j)];
            int change =
                diagonal + (x[static_cast<size_t>(i - 1)] == y[static_cast<size_t>(j - 1)] ? 0 : 1);
            row[static_cast<size_t>(j)] =
                std::min({change, above + 1, row[static_cast<size_t>(j - 1)] + 1});
            diagonal = above;
            least = std::min(least, row[static_cast<size_t>(j)]);
        }
        // The least value of a row never falls in later rows, so the result can no longer come
        // within the limit.
        if (least > limit) return limit + 1;
    }
    return std::min(row[static_cast<size_t>(m)], limit + 1);
}

std::string Links_Shown(std::string_view text) {
    if (!Links_May(text)) return std::string(text);
    LinkLine line;
    Links_Parse(text, &line);
    // A member of a local is not moved on return by itself; without std::move the string would be
    // copied.
    return std::move(line.shown);
}

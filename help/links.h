// Links in the screen text of a help file that opted in with ::LINKS:
// `{Screen name}` shows the name, `{shown text|Screen name}` the text before
// the first bar, `{{` is a literal brace. A link never spans lines (nor the
// pieces a long line is read in); a `{` with no `}` after it on its line, and
// an empty `{}` or `{text|}`, show as they stand. Pure: no file, no records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LinkSpan {
    int byte; // where the shown text of the link starts in the line as shown
    int bytes;
    int col; // the same in display columns, tabs to 8-column stops
    int cols;
    std::string target; // the screen it names, as written
};

struct LinkLine {
    std::string shown; // the line without its markup
    std::vector<LinkSpan> links;
    int unclosed = 0; // braces with no closing brace after them
};

// A link of a screen's text: the line it is on (0 the line after the name).
struct HelpLink {
    int line;
    LinkSpan span;
};

// True when the line may hold markup at all; a line without a brace shows as
// it stands.
inline bool Links_May(std::string_view text) { return text.find('{') != std::string_view::npos; }
// The line (UTF-8, one piece as read) as it shows, with its links in order.
void Links_Parse(std::string_view text, LinkLine* out);
// Only the shown text.
std::string Links_Shown(std::string_view text);
// The edit distance between two UTF-8 texts in characters, or limit + 1 when
// it is more than `limit`.
int Links_Distance(std::string_view a, std::string_view b, int limit);

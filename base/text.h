// Text as the program holds it: UTF-8. Which part of a file is UTF-8 and
// which code page 437, the conversions both ways, what a cell shows of a
// character, the columns a text takes, cuts that never split a character, and
// case in every script. Unicode properties come from utf8proc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a cell shows for a character that must not reach the terminal as
// itself (C1 controls, unassigned code points, line and paragraph separators).
constexpr char32_t Text_Substitute = U'\uFFFD';
// The byte-order mark EF BB BF: not text, only a sign that the file is UTF-8.
constexpr size_t Text_BomSize = 3;

// ---- Which text is UTF-8 ---------------------------------------------------

// True when the bytes begin with a UTF-8 byte-order mark.
bool Text_HasBom(std::string_view bytes);
// True when every sequence is well-formed UTF-8 (overlong forms, surrogates,
// code points past U+10FFFF and cut sequences are not).
bool Text_IsValidUtf8(std::string_view bytes);
// A part of a file is UTF-8 when the file began with a byte-order mark, or when
// it holds a byte of 0x80 or more and is valid UTF-8 as a whole; otherwise it is
// code page 437. Decided on the whole part, never sequence by sequence: CP437
// pairs such as CD BB and C4 BF are valid UTF-8 by accident.
bool Text_PartIsUtf8(const char* bytes, size_t len, bool bomSeen);

// ---- Decoding and conversion --------------------------------------------------

// Decodes the character at `pos` (pos < s.size()) into `*ch` and returns the
// bytes it takes, at least 1. A byte that starts no valid sequence decodes
// alone, as its code page 437 character.
size_t Text_Decode(std::string_view s, size_t pos, char32_t* ch);
// Appends the UTF-8 form of a scalar value; a surrogate or a value past
// U+10FFFF is appended as Text_Substitute.
void Text_AppendUtf8(std::string* out, char32_t c);
// Appends code page 437 bytes as UTF-8: bytes below 0x80 stay as they are (tabs,
// line ends and the other controls keep their meaning; Text_Glyph shows them),
// the others become their characters of the CP437 table.
void Text_AppendCp437(std::string* out, std::string_view bytes);
// Appends a part as UTF-8, as Text_PartIsUtf8 decided it. A UTF-8 part's
// invalid bytes become the CP437 characters of those bytes, so the result is
// always valid UTF-8.
void Text_AppendPart(std::string* out, std::string_view bytes, bool utf8);
std::string Text_FromPart(std::string_view bytes, bool utf8);
// Appends UTF-8 text as code page 437 bytes, the way back of Text_AppendCp437:
// characters below U+0080 stay, the others become their CP437 codes. A character
// the page lacks is written as '?' and makes the result false, so a caller that
// must not lose a character can refuse the text.
bool Text_AppendAsCp437(std::string* out, std::string_view utf8);

// The length of the longest prefix of `bytes` that does not end inside a UTF-8
// sequence: a valid sequence cut by the end is left for the next piece. Bytes
// that start no valid sequence are no character to keep whole, and stay.
size_t Text_SafeCut(const char* bytes, size_t len);

// ---- Cells and columns --------------------------------------------------------

// What a cell shows of a character: `shown` in `width` cells (2 for CJK and
// most emoji). Width 0 with a character shown is a combining mark, drawn with
// the cell before it; width 0 with `shown` 0 shows nothing at all (format
// characters such as U+200B or the bidirectional controls). C0 controls and
// 0x7F show as their code page 437 glyphs (0x00 blank); C1 controls and every
// other character that is not printable show as Text_Substitute, one column.
struct TextGlyph {
    char32_t shown;
    int width;
};
TextGlyph Text_Glyph(char32_t c);

// A run of text that takes one place on the screen: a base character with the
// combining marks and hidden characters after it. `ch` is the base as the text
// holds it (Text_Glyph gives what it shows); a mark with no base before it
// stands on a blank (ch ' '), so it never joins a cell of someone else's; a
// run of hidden characters alone has ch 0 and width 0.
struct TextCluster {
    size_t bytes;
    char32_t ch;
    int width;
};
// The cluster at `pos` (pos < s.size()); bytes is at least 1.
TextCluster Text_NextCluster(std::string_view s, size_t pos);

// The columns a text takes in cells, a tab being one column (its glyph), as a
// window's text output shows it.
int Text_Width(std::string_view s);
// The column after the text when it starts at `col`, tabs going on to the next
// tab stop (Str_NextColumn's rule), as the pager shows a line.
int Text_ColumnsFrom(std::string_view s, int col);
// The length in bytes of the longest prefix of whole clusters within `cols`
// columns, a tab being one column: never a character split, never a base
// without its marks, never a double-width character half in.
size_t Text_CutToColumns(std::string_view s, int cols);
// As Str_FitWidth, in columns: the prefix up to the cluster that reaches `cols`
// with tabs expanded; a tab that starts inside the width is kept, a
// double-width character that would end past it is not.
size_t Text_FitColumns(std::string_view s, int cols);

// ---- Case ---------------------------------------------------------------------

// A capital letter of any script (Unicode Lu and Lt): an item's hot key is its
// first capital or digit.
bool Text_IsUpper(char32_t c);
// A decimal digit of any script (Unicode Nd).
bool Text_IsDigit(char32_t c);
// The simple case folding of one character (ς and Σ fold to σ, ẞ to ß): two
// characters match ignoring case when their folds are equal.
char32_t Text_Fold(char32_t c);
// The full case folding of a text in NFC (ß folds to "ss"), for matching
// ignoring case and composition; invalid bytes count as their CP437 characters.
std::string Text_FoldString(std::string_view s);
// The text in Unicode normalisation form C; invalid bytes as in Text_FoldString.
std::string Text_Nfc(std::string_view s);

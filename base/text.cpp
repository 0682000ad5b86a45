// Text in UTF-8 over utf8proc, with code page 437 through the platform's one table.
#include "base/text.h"

#include "base/str.h"
#include "platform/platform.h"

#include <utf8proc.h>

#include <vector>

namespace {

const utf8proc_uint8_t* Bytes(std::string_view s) {
    return reinterpret_cast<const utf8proc_uint8_t*>(s.data());
}

// The bytes of a valid sequence at `pos`, or 0 when none starts there, by the
// platform's one decoder (which takes a byte that starts none alone).
size_t SequenceAt(std::string_view s, size_t pos, char32_t* ch) {
    const char* at = s.data() + pos;
    const char* next = at;
    char32_t c = Plat_NextChar(&next, s.data() + s.size(), false);
    auto n = static_cast<size_t>(next - at);
    if (n == 1 && static_cast<uint8_t>(*at) >= 0x80) return 0;
    *ch = c;
    return n;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsScalar(char32_t c) { return c <= 0x10FFFF && !IsSurrogate(c); }

utf8proc_category_t Category(char32_t c) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

// The expected length of a sequence from its lead byte, 0 for a byte that
// leads none (a continuation byte, C0, C1, F5-FF).
size_t LeadLength(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// The range the byte after a lead byte must fall in, so that a sequence cut
// short is still the start of a valid one (no overlong form, no surrogate).
bool SecondFits(uint8_t lead, uint8_t b) {
    uint8_t lo = 0x80, hi = 0xBF;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    return b >= lo && b <= hi;
}

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

bool IsHidden(const TextGlyph& g) { return g.width == 0 && g.shown == 0; }
bool IsMark(const TextGlyph& g) { return g.width == 0 && g.shown != 0; }

// The text as code points in NFC with the given extra utf8proc options.
std::string Normalised(std::string_view s, utf8proc_option_t extra) {
    std::string clean;
    Text_AppendPart(&clean, s, true);
    auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | extra);
    auto len = static_cast<utf8proc_ssize_t>(clean.size());
    utf8proc_ssize_t need = utf8proc_decompose(Bytes(clean), len, nullptr, 0, options);
    if (need <= 0) return {};
    std::vector<utf8proc_int32_t> points(static_cast<size_t>(need));
    need = utf8proc_decompose(Bytes(clean), len, points.data(), need, options);
    if (need <= 0) return {};
    utf8proc_ssize_t n = utf8proc_normalize_utf32(points.data(), need, options);
    std::string out;
    for (utf8proc_ssize_t i = 0; i < n; ++i)
        Text_AppendUtf8(&out, static_cast<char32_t>(points[static_cast<size_t>(i)]));
    return out;
}

} // namespace

// ---- Which text is UTF-8 ---------------------------------------------------

bool Text_HasBom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

bool Text_IsValidUtf8(std::string_view bytes) { return Plat_Utf8Valid(bytes.data(), bytes.size()); }

bool Text_PartIsUtf8(const char* bytes, size_t len, bool bomSeen) {
    if (bomSeen) return true;
    if (bytes == nullptr || len == 0) return false;
    std::string_view part(bytes, len);
    bool high = false;
    for (char b : part) high = high || static_cast<uint8_t>(b) >= 0x80;
    return high && Text_IsValidUtf8(part);
}

// ---- Decoding and conversion --------------------------------------------------

size_t Text_Decode(std::string_view s, size_t pos, char32_t* ch) {
    auto b = static_cast<uint8_t>(s[pos]);
    if (b < 0x80) {
        *ch = b;
        return 1;
    }
    size_t n = SequenceAt(s, pos, ch);
    if (n > 0) return n;
    *ch = Plat_Cp437Char(b);
    return 1;
}

void Text_AppendUtf8(std::string* out, char32_t c) {
    if (!IsScalar(c)) c = Text_Substitute;
    utf8proc_uint8_t bytes[4];
    utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
    out->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

void Text_AppendCp437(std::string* out, std::string_view bytes) {
    for (char b : bytes) {
        auto code = static_cast<uint8_t>(b);
        if (code < 0x80) {
            out->push_back(b);
        } else {
            Text_AppendUtf8(out, Plat_Cp437Char(code));
        }
    }
}

void Text_AppendPart(std::string* out, std::string_view bytes, bool utf8) {
    if (!utf8) {
        Text_AppendCp437(out, bytes);
        return;
    }
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t ch = 0;
        size_t n = SequenceAt(bytes, pos, &ch);
        if (n > 0) {
            out->append(bytes.substr(pos, n));
            pos += n;
        } else {
            Text_AppendCp437(out, bytes.substr(pos, 1));
            ++pos;
        }
    }
}

std::string Text_FromPart(std::string_view bytes, bool utf8) {
    std::string out;
    out.reserve(bytes.size());
    Text_AppendPart(&out, bytes, utf8);
    return out;
}

bool Text_AppendAsCp437(std::string* out, std::string_view utf8) {
    bool whole = true;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t ch = 0;
        pos += Text_Decode(utf8, pos, &ch);
        int code = ch < 0x80 ? static_cast<int>(ch) : Plat_Cp437Code(ch);
        if (code < 0) {
            whole = false;
            code = '?';
        }
        out->push_back(static_cast<char>(code));
    }
    return whole;
}

size_t Text_SafeCut(const char* bytes, size_t len) {
    if (bytes == nullptr) return 0;
    // A sequence is at most 4 bytes: its lead byte is among the last three.
    size_t stop = len > 3 ? len - 3 : 0;
    for (size_t lead = len; lead > stop;) {
        --lead;
        auto b = static_cast<uint8_t>(bytes[lead]);
        if (IsContinuation(b)) continue;
        size_t need = LeadLength(b);
        size_t have = len - lead;
        if (need <= have) return len;
        if (have >= 2 && !SecondFits(b, static_cast<uint8_t>(bytes[lead + 1]))) return len;
        for (size_t i = lead + 1; i < len; ++i) {
            if (!IsContinuation(static_cast<uint8_t>(bytes[i]))) return len;
        }
        return lead;
    }
    return len;
}

// ---- Cells and columns --------------------------------------------------------

TextGlyph Text_Glyph(char32_t c) {
    if (c == 0) return {U' ', 1}; // code 0 shows as a blank, as on the PC
    if (c < 0x20 || c == 0x7F) return {Plat_Cp437Char(static_cast<uint8_t>(c)), 1};
    if (c < 0x7F) return {c, 1};
    if (!IsScalar(c)) return {Text_Substitute, 1};
    int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
    switch (Category(c)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return {Text_Substitute, 1};
    case UTF8PROC_CATEGORY_CF:
        // Soft hyphen and the Arabic number signs print; the rest steer the
        // layout (bidirectional controls, joiners) and never reach the terminal.
        return width > 0 ? TextGlyph{c, 1} : TextGlyph{0, 0};
    default: return {c, width > 2 ? 2 : width};
    }
}

TextCluster Text_NextCluster(std::string_view s, size_t pos) {
    TextCluster cluster{0, 0, 0};
    size_t at = pos;
    char32_t ch = 0;
    // Hidden characters before the base belong to it; alone, they are nothing.
    while (at < s.size()) {
        size_t n = Text_Decode(s, at, &ch);
        TextGlyph g = Text_Glyph(ch);
        if (!IsHidden(g)) {
            if (IsMark(g)) {
                cluster.ch = U' ';
                cluster.width = 1;
            } else {
                cluster.ch = ch;
                cluster.width = g.width;
                at += n;
            }
            break;
        }
        at += n;
    }
    while (at < s.size() && cluster.width > 0) {
        size_t n = Text_Decode(s, at, &ch);
        if (Text_Glyph(ch).width != 0) break;
        at += n;
    }
    cluster.bytes = at - pos;
    return cluster;
}

int Text_Width(std::string_view s) {
    int width = 0;
    for (size_t pos = 0; pos < s.size();) {
        TextCluster c = Text_NextCluster(s, pos);
        width += c.width;
        pos += c.bytes;
    }
    return width;
}

int Text_ColumnsFrom(std::string_view s, int col) {
    for (size_t pos = 0; pos < s.size();) {
        TextCluster c = Text_NextCluster(s, pos);
        col = c.ch == U'\t' ? Str_NextColumn(col, '\t') : col + c.width;
        pos += c.bytes;
    }
    return col;
}

size_t Text_CutToColumns(std::string_view s, int cols) {
    int col = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        TextCluster c = Text_NextCluster(s, pos);
        if (col + c.width > cols) break;
        col += c.width;
        pos += c.bytes;
    }
    return pos;
}

size_t Text_FitColumns(std::string_view s, int cols) {
    int col = 0;
    size_t pos = 0;
    while (pos < s.size() && col < cols) {
        TextCluster c = Text_NextCluster(s, pos);
        if (c.ch == U'\t') {
            col = Str_NextColumn(col, '\t');
        } else {
            if (col + c.width > cols) break;
            col += c.width;
        }
        pos += c.bytes;
    }
    return pos;
}

// ---- Case ---------------------------------------------------------------------

bool Text_IsUpper(char32_t c) {
    if (!IsScalar(c)) return false;
    utf8proc_category_t cat = Category(c);
    return cat == UTF8PROC_CATEGORY_LU || cat == UTF8PROC_CATEGORY_LT;
}

bool Text_IsDigit(char32_t c) { return IsScalar(c) && Category(c) == UTF8PROC_CATEGORY_ND; }

char32_t Text_Fold(char32_t c) {
    if (!IsScalar(c)) return c;
    utf8proc_int32_t folded[4];
    int last = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), folded, 4,
                                                 UTF8PROC_CASEFOLD, &last);
    if (n == 1) return static_cast<char32_t>(folded[0]);
    // A fold to several characters (ß to "ss"): the simple fold is the lower case.
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

std::string Text_FoldString(std::string_view s) { return Normalised(s, UTF8PROC_CASEFOLD); }

std::string Text_Nfc(std::string_view s) {
    return Normalised(s, static_cast<utf8proc_option_t>(0));
}

#include "platform/common/console.h"

#include <cstring>

namespace {

// The format characters that reorder, hide or join what a reader sees: the
// bidirectional embeddings, overrides, isolates and marks, the line and
// paragraph separators, the deprecated format controls, the zero-width
// no-break space, the interlinear annotation marks and the tag characters.
struct Range {
    char32_t first;
    char32_t last;
};
constexpr Range FormatControls[] = {
    {0x061C, 0x061C}, {0x200E, 0x200F}, {0x2028, 0x202E},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

const char Hex[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at p and its code point, or 0
// when none starts there (overlong forms, surrogates and values past U+10FFFF
// included).
size_t DecodeAt(const unsigned char* p, char32_t* ch) {
    unsigned char b = p[0];
    size_t n = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1Fu;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0Fu;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0u) != 0x80u) return 0; // also stops at the terminator
        c = (c << 6) | (p[i] & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *ch = c;
    return n;
}

size_t PutHex(char* out, char32_t c, int digits) {
    for (int i = 0; i < digits; ++i) out[i] = Hex[(c >> (4 * (digits - 1 - i))) & 0xFu];
    return static_cast<size_t>(digits);
}

size_t PutCodeEscape(char* out, char32_t c) {
    out[0] = '\\';
    out[1] = c > 0xFFFF ? 'U' : 'u';
    return 2 + PutHex(out + 2, c, c > 0xFFFF ? 8 : 4);
}

} // namespace

bool Console_IsControl(char32_t c) {
    if (c < 0x20) return c != '\t' && c != '\n';
    if (c >= 0x7F && c <= 0x9F) return true;
    for (const Range& r : FormatControls) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

size_t Console_Escape(const char* text, size_t* pos, char* out, size_t room, bool utf8Locale) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    while (p[*pos] != 0 && room - n >= Console_CharMax) {
        unsigned char b = p[*pos];
        if (b < 0x80) {
            if (Console_IsControl(b)) {
                out[n++] = '^';
                out[n++] = b == 0x7F ? '?' : static_cast<char>(b + 0x40);
            } else {
                out[n++] = static_cast<char>(b);
            }
            ++*pos;
            continue;
        }
        char32_t c = 0;
        size_t len = DecodeAt(p + *pos, &c);
        if (len == 0) {
            out[n++] = '\\';
            out[n++] = 'x';
            out[n++] = static_cast<char>(Hex[b >> 4] | 0x20);
            out[n++] = static_cast<char>(Hex[b & 0xFu] | 0x20);
            ++*pos;
            continue;
        }
        if (Console_IsControl(c)) {
            n += PutCodeEscape(out + n, c);
        } else if (utf8Locale) {
            std::memcpy(out + n, p + *pos, len);
            n += len;
        } else {
            out[n++] = '?';
        }
        *pos += len;
    }
    return n;
}

// String helpers every layer shares.
#include "base/str.h"

#include "platform/platform.h"

#include <cstring>
#include <utility>

// The text must not be null, since its length is read first; the count includes the terminator, so
// the copy carries it along.
char* Str_Dup(const char* s) {
    size_t n = std::strlen(s) + 1;
    auto* copy = static_cast<char*>(Plat_Alloc(n));
    if (copy != nullptr) std::memcpy(copy, s, n);
    return copy;
}

// Taking the pointer by reference clears the caller's own copy, so Path_Release can run again
// without freeing the same block twice.
void Str_Free(char*& text) {
    Plat_Free(text);
    text = nullptr;
}

size_t Str_CutLineEnd(char* line) {
    size_t n = std::strlen(line);
    // Only one line feed goes and a carriage return stays: "ab\r\n" becomes "ab\r", length 3.
    if (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
    return n;
}

bool Str_IsBlank(const char* text) {
    if (text == nullptr) return true;
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n') return false;
    }
    return true;
}

int Str_DisplayWidth(const char* s) {
    int width = 0;
    if (s == nullptr) return 0;
    for (; *s != '\0'; ++s) width = Str_NextColumn(width, *s);
    return width;
}

void Str_FitWidth(char* text, int width) {
    if (text == nullptr) return;
    int col = 0;
    char* c = text;
    // The width is tested before each step, so a tab at column 6 with width 7 is kept though it
    // ends at 8; a width of 0 or less empties the text.
    for (; *c != '\0' && col < width; ++c) col = Str_NextColumn(col, *c);
    *c = '\0';
}

int Str_Upper(char* s) {
    if (s == nullptr) return -1;
    for (; *s != '\0'; ++s) *s = static_cast<char>(Char_Upper(static_cast<signed char>(*s)));
    return 0;
}

int Char_Upper(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    static const std::pair<int, int> accented[] = {{0x87, 0x80}, {0x84, 0x8E}, {0x86, 0x8F},
                                                   {0x82, 0x90}, {0x91, 0x92}, {0x94, 0x99},
                                                   {0x81, 0x9A}, {0xA4, 0xA5}};
    // Values outside a byte's range leave here, or the mask below would take 0x187 for 0x87.
    if (c < -128 || c > 255 || (c >= 0 && c < 0x80)) return c;
    // The byte may arrive widened with its sign or without; the capital keeps that form.
    int byte = c & 0xFF;
    for (const auto& [small, capital] : accented) {
        // For a signed 0x87, which arrives as -121, this gives 0x80 - 256 = -128, which fits a
        // signed char again.
        if (byte == small) return c < 0 ? capital - 256 : capital;
    }
    return c;
}

int Str_CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Sign extension makes bytes from 0x80 up negative, so they sort before ASCII and even
        // before the terminator.
        int ca = Char_Upper(static_cast<signed char>(*a));
        int cb = Char_Upper(static_cast<signed char>(*b));
        if (ca != cb) return ca - cb;
        if (*a == '\0') return 0;
    }
}

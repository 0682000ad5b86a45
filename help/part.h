// Which part of a help file is UTF-8, decided as its lines are read: the
// header and menus (every line before the first ::SCREEN) are one part, each
// screen (its name line and its text) one of its own. A part is UTF-8 when the
// file began with a byte-order mark, or when it holds a byte of 0x80 or more
// and is valid UTF-8 as a whole; otherwise it is code page 437. The help file
// scanner (help/scan.h) decides it; this is the byte test it starts from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// True when the text holds a byte of 0x80 or more. Inline, one pass of whole
// words with their bits gathered and no branch on the way: the full pass of an
// ASCII file makes it for every line.
inline bool Part_HasHigh(const char* text, size_t length) {
    constexpr uint64_t HighBits = 0x8080808080808080ull;
    if (length < 8) {
        unsigned bits = 0;
        for (size_t i = 0; i < length; ++i) bits |= static_cast<unsigned char>(text[i]);
        return (bits & 0x80) != 0;
    }
    // Two words at a time into two gatherers, and the last word read whole
    // (overlapping what was read before) instead of byte by byte.
    uint64_t a = 0, b = 0, w = 0, v = 0;
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        std::memcpy(&w, text + i, 8);
        std::memcpy(&v, text + i + 8, 8);
        a |= w;
        b |= v;
    }
    if (i + 8 <= length) {
        std::memcpy(&w, text + i, 8);
        a |= w;
    }
    std::memcpy(&v, text + length - 8, 8);
    b |= v;
    return ((a | b) & HighBits) != 0;
}

/*
 * Wraps text in the terminal's OSC 52 sequence, which sets the clipboard from Base64 data.
 */
#include "platform/platform.h"

namespace {

constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Through unsigned char, or a byte from 80h up would extend its sign over the neighbouring
    // bits.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out += Digits[(v >> shift) & 63];
    }
    size_t left = bytes.size() - i;
    if (left == 0) return out;
    // One or two bytes are left: "A" (41h) gives 410000h and so "QQ==", two left end in one '='.
    uint32_t v = at(i) << 16 | (left == 2 ? at(i + 1) << 8 : 0);
    out += Digits[(v >> 18) & 63];
    out += Digits[(v >> 12) & 63];
    out += left == 2 ? Digits[(v >> 6) & 63] : '=';
    out += '=';
    return out;
}

} // namespace

std::string Plat_ClipboardSequence(const std::string& text) {
    return "\033]52;c;" + Base64(text) + "\a";
}

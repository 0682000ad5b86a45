// UTF-8 text: the part rule, decoding, the conversions both ways, clusters and
// cuts. The first byte picks a width and whether a byte-order mark was seen;
// the rest is the text. Nothing may be read or written past the text, and:
// every conversion gives valid UTF-8, a CP437 part comes back byte for byte,
// cuts end on cluster boundaries within their width, a piece cut never
// leaves a character split, and the console writer lets no control through.
#include "base/text.h"
#include "platform/common/console.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_text: %s\n", what);
        std::abort();
    }
}

bool HasHighByte(std::string_view s) {
    for (char b : s) {
        if (static_cast<unsigned char>(b) >= 0x80) return true;
    }
    return false;
}

void CheckPartRule(std::string_view text, bool bom) {
    bool utf8 = Text_PartIsUtf8(text.data(), text.size(), bom);
    Check(utf8 == (bom || (HasHighByte(text) && Text_IsValidUtf8(text))), "part rule");
    std::string decoded = Text_FromPart(text, utf8);
    Check(Text_IsValidUtf8(decoded), "a decoded part is valid UTF-8");
    if (utf8 && Text_IsValidUtf8(text)) Check(decoded == text, "valid UTF-8 is kept as it is");
    std::string asUtf8 = Text_FromPart(text, true);
    Check(Text_IsValidUtf8(asUtf8), "invalid bytes become characters");
    std::string back;
    Check(Text_AppendAsCp437(&back, Text_FromPart(text, false)), "CP437 has every character back");
    Check(back == text, "a CP437 part round-trips");
}

// Clusters cover the text, and the widths add up.
std::vector<size_t> CheckClusters(std::string_view text) {
    std::vector<size_t> bounds{0};
    int width = 0;
    for (size_t pos = 0; pos < text.size();) {
        char32_t ch = 0;
        size_t n = Text_Decode(text, pos, &ch);
        Check(n >= 1 && n <= 4 && pos + n <= text.size(), "decoded length");
        TextGlyph g = Text_Glyph(ch);
        Check(g.width >= 0 && g.width <= 2, "glyph width");
        Check(g.shown >= 0xA0 || (g.shown >= 0x20 && g.shown < 0x7F) ||
                  (g.shown == 0 && g.width == 0),
              "a control reaches the terminal");
        TextCluster c = Text_NextCluster(text, pos);
        Check(c.bytes >= 1 && pos + c.bytes <= text.size(), "cluster length");
        width += c.width;
        pos += c.bytes;
        bounds.push_back(pos);
    }
    Check(width == Text_Width(text), "width is the sum of the clusters");
    return bounds;
}

bool IsBound(const std::vector<size_t>& bounds, size_t n) {
    for (size_t b : bounds) {
        if (b == n) return true;
    }
    return false;
}

void CheckCuts(std::string_view text, int cols) {
    std::vector<size_t> bounds = CheckClusters(text);
    size_t cut = Text_CutToColumns(text, cols);
    Check(IsBound(bounds, cut), "a column cut splits a cluster");
    Check(Text_Width(text.substr(0, cut)) <= cols, "a column cut is too wide");
    size_t fit = Text_FitColumns(text, cols);
    Check(IsBound(bounds, fit), "a fit splits a cluster");
    Check(Text_ColumnsFrom(text.substr(0, fit), 0) >= 0, "columns of a fit");
}

void CheckPieces(std::string_view text) {
    size_t cut = Text_SafeCut(text.data(), text.size());
    Check(cut <= text.size() && cut + 3 >= text.size(), "a piece cut moves at most 3 bytes");
    if (Text_IsValidUtf8(text)) Check(Text_IsValidUtf8(text.substr(0, cut)), "a piece ends whole");
    if (cut < text.size()) {
        // What is left over is the start of a valid sequence, so it must not
        // be valid on its own.
        Check(!Text_IsValidUtf8(text.substr(cut)), "a whole character was held back");
    }
}

bool ShowsControl(std::string_view out) {
    for (size_t pos = 0; pos < out.size();) {
        char32_t ch = 0;
        pos += Text_Decode(out, pos, &ch);
        if (ch != '\t' && ch != '\n' && Console_IsControl(ch)) return true;
    }
    return false;
}

// The console writer, in pieces of `room` bytes: whatever the text holds, the
// output is valid UTF-8 (ASCII outside a UTF-8 locale) with no control in it,
// and text with no control and no invalid byte passes unchanged.
void CheckConsole(std::string_view bytes, size_t room) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    for (bool utf8 : {true, false}) {
        std::string out;
        std::vector<char> piece(room);
        size_t pos = 0;
        while (text[pos] != '\0') {
            size_t before = pos;
            size_t n = Console_Escape(text.c_str(), &pos, piece.data(), room, utf8);
            Check(n <= room && pos > before && pos <= text.size(), "a console piece");
            out.append(piece.data(), n);
        }
        Check(Text_IsValidUtf8(out), "console text is valid UTF-8");
        Check(!ShowsControl(out), "a control reaches the console");
        if (!utf8) Check(!HasHighByte(out), "console text outside UTF-8 is ASCII");
        if (utf8 && Text_IsValidUtf8(text) && !ShowsControl(text))
            Check(out == text, "plain console text is kept as it is");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int cols = data[0] & 0x7F;
    bool bom = (data[0] & 0x80) != 0;
    // An exact copy on the heap, so a read past the text is caught.
    std::vector<char> bytes(data + 1, data + size);
    std::string_view text(bytes.data(), bytes.size());
    CheckPartRule(text, bom);
    CheckCuts(text, cols);
    CheckCuts(Text_FromPart(text, true), cols);
    CheckPieces(text);
    Check(Text_IsValidUtf8(Text_FoldString(text)), "a folded text is valid UTF-8");
    Check(Text_IsValidUtf8(Text_Nfc(text)), "a normalised text is valid UTF-8");
    std::string cp437;
    Text_AppendAsCp437(&cp437, text);
    Check(cp437.size() <= text.size(), "one CP437 byte per character");
    CheckConsole(text, Console_CharMax + static_cast<size_t>(cols));
    return 0;
}

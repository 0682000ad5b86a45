// A small program over the real terminal backend alone, for the end-to-end
// tests of what the viewer cannot be made to do on demand: console text held
// while the screen is up, a crash or an uncaught exception with the screen
// taken, the break routine, the tick rate, and the keys exactly as decoded.
//
//   terminal_probe held | flood | throw | segv | overflow | fatal | break | ticks | keys |
//                  glyphs FILE
#include "platform/common/cp437.h"
#include "platform/platform.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

void Put(int row, const std::string& text) {
    Cell* page = Plat_VideoPage(0xB800);
    for (size_t i = 0; i < 80; ++i) {
        char32_t ch = i < text.size() ? static_cast<unsigned char>(text[i]) : U' ';
        page[row * 80 + static_cast<int>(i)] = Cell{ch, {0, 0}, 0x1E, 0, 0};
    }
    Plat_VideoUpdated();
}

void Start(const char* what) {
    Plat_ReadMode();
    Put(0, std::string("probe ") + what + " ready");
}

void OnBreak() {
    Plat_ConsoleOut("break routine ran\n");
    Plat_Exit(5);
}

// Shows each key's pair on row 1, the latest first; Esc then Enter ends.
[[noreturn]] void ShowKeys() {
    Start("keys");
    std::string shown;
    KeyPair last{};
    for (;;) {
        KeyPair k = Plat_ReadKey();
        shown = "(" + std::to_string(k.ch) + "," + std::to_string(k.scan) + ") " + shown;
        Put(1, shown.substr(0, 80));
        if (last.ch == 27 && last.scan == 1 && k.ch == 13) Plat_Exit(0);
        last = k;
    }
}

[[noreturn]] void CountTicks() {
    Start("ticks");
    uint16_t first = Plat_TickCount();
    while (Plat_TickCount() == first) Plat_TickIdle();
    auto t0 = std::chrono::steady_clock::now();
    uint16_t from = Plat_TickCount();
    while (static_cast<uint16_t>(Plat_TickCount() - from) < 18) Plat_TickIdle();
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    Plat_ConsoleOut(("18 ticks took " + std::to_string(ms) + " ms\n").c_str());
    Plat_Exit(0);
}

void PutCells(int row, const std::vector<Cell>& cells) {
    Cell* page = Plat_VideoPage(0xB800);
    for (size_t i = 0; i < 80; ++i)
        page[row * 80 + static_cast<int>(i)] =
            i < cells.size() ? cells[i] : Cell{U' ', {0, 0}, 0x07, 0, 0};
}

Cell Plain(char32_t ch) { return Cell{ch, {0, 0}, 0x07, 0, 0}; }

// Recursion without end: the stack overflows, and the fault finds no stack
// left to run a handler on but the one set apart for it.
int Deeper(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == INT_MAX) return frame[0];
    return Deeper(depth + 1) + frame[0];
}

// The 256 code page 437 glyphs on rows 2-5, 64 a row, each row ended by '|',
// their UTF-8 written to `file` from the table alone; row 7 a text in several
// scripts, with a double-width pair and a mark; row 8 controls as cells hold
// them, which must reach the terminal as glyphs and substitutes only.
void ShowGlyphs(const char* file) {
    Start("glyphs");
    std::FILE* out = std::fopen(file, "w");
    for (int row = 0; row < 4; ++row) {
        std::vector<Cell> cells;
        std::string text;
        for (int i = 0; i < 64; ++i) {
            auto code = static_cast<uint8_t>(row * 64 + i);
            cells.push_back(Plain(Plat_Cp437Char(code)));
            Utf8_Append(&text, Cp437_Glyph(code));
        }
        cells.push_back(Plain(U'|'));
        PutCells(2 + row, cells);
        if (out != nullptr) std::fprintf(out, "%s|\n", text.c_str());
    }
    if (out != nullptr) std::fclose(out);
    std::vector<Cell> text;
    for (char32_t ch : std::u32string(U"Caf\u00E9 \u0394\u043E\u043C ")) text.push_back(Plain(ch));
    for (char32_t ch : {U'\u4E2D', U'\u6587'}) {
        Cell left = Plain(ch);
        left.flags = Cell_Wide;
        Cell right = Plain(0);
        right.flags = Cell_RightHalf;
        text.push_back(left);
        text.push_back(right);
    }
    Cell marked = Plain(U'e');
    marked.marks[0] = U'\u0301';
    text.push_back(Plain(U' '));
    text.push_back(marked);
    text.push_back(Plain(U'|'));
    PutCells(7, text);
    std::vector<Cell> controls;
    for (char32_t ch : {U'\u001B', U'\u009B', U'\u0007', U'\u202E', U'\u0085', U'|'})
        controls.push_back(Plain(ch));
    PutCells(8, controls);
    Plat_VideoUpdated();
    Plat_ReadKey();
    Plat_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "glyphs") ShowGlyphs(argc > 2 ? argv[2] : "/dev/null");
    if (mode == "keys") ShowKeys();
    if (mode == "ticks") CountTicks();
    if (mode == "break") Plat_SetBreakRoutine(OnBreak);
    Start(mode.c_str());
    Plat_ConsoleOut("held on standard output\n");
    Plat_ConsoleErr("held on standard error\n");
    // Far more held text than is kept: the rest is dropped, and a note says so.
    for (int i = 0; mode == "flood" && i < 4000; ++i)
        Plat_ConsoleOut(("flood line " + std::to_string(i) + "\n").c_str());
    for (;;) {
        KeyPair k = Plat_ReadKey();
        if (k.ch == 0 && k.scan == 0) Plat_StdinStatus();
        if (mode == "held" || mode == "flood") Plat_Exit(3);
        if (mode == "throw") throw std::runtime_error("probe failure");
        if (mode == "overflow") Deeper(0);
        if (mode == "fatal") {
            // The way out of exhausted memory, with a control in its text.
            Plat_FatalOut("\nreport \033]0;PWNED\007 line\n");
            Plat_FatalEnd(4);
        }
        if (mode == "segv") {
            // A page without access: a real fault that no sanitizer reports first.
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        }
    }
}

// A small program over the real terminal backend alone, for the end-to-end
// tests of what the viewer cannot be made to do on demand: console text held
// while the screen is up, a crash or an uncaught exception with the screen
// taken, the break routine, the tick rate, and the keys exactly as decoded.
//
//   terminal_probe held | flood | throw | segv | break | ticks | keys
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>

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
    while (Plat_TickCount() == first)
        Plat_TickIdle();
    auto t0 = std::chrono::steady_clock::now();
    uint16_t from = Plat_TickCount();
    while (static_cast<uint16_t>(Plat_TickCount() - from) < 18)
        Plat_TickIdle();
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    Plat_ConsoleOut(("18 ticks took " + std::to_string(ms) + " ms\n").c_str());
    Plat_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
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
        if (mode == "segv") {
            // A page without access: a real fault that no sanitizer reports first.
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        }
    }
}

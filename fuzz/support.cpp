/*
 * Gives the fuzz targets their common ground: files written to a scratch directory, a headless
 * viewer brought up once per process, and input bytes cut into sections and turned into queued
 * events. The directory, the viewer's start and the message tables last for the whole process, so
 * runs share them. A target starts the viewer first, splits its input, writes the help text,
 * queues the keys, runs the engine and then drains what is left. A failed set-up step aborts, so
 * it shows as a crash instead of a run that tests nothing.
 */
#include "support.h"
#include "base/str.h"

#include "help/help.h"
#include "help/pageaids.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#ifndef TAVRINO_SOURCE_DIR
// Without a build setting, Fuzz_SourceFile resolves its paths against the working directory.
#define TAVRINO_SOURCE_DIR "."
#endif

const std::string& Fuzz_Dir() {
    static const std::string dir = [] {
        // An empty variable counts as unset. A fixed directory returns before the exit handler is
        // registered, so its files outlive the process.
        if (const char* fixed = std::getenv("TAVRINO_FUZZ_DIR");
            fixed != nullptr && *fixed != '\0') {
            std::filesystem::create_directories(fixed);
            return std::string(fixed);
        }
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/tavrino-fuzz-XXXXXX";
        // mkdtemp writes the final name over the six X's, so it needs the string's own writable
        // buffer.
        char* made = mkdtemp(tmpl.data());
        if (made == nullptr) std::abort();
        // Gone with the process, unless a finding ended it, when the files may
        // help. The name is kept apart: the string is destroyed before this runs.
        static char name[64];
        // The longest name, under /dev/shm, is 28 characters and fits with its terminator.
        std::snprintf(name, sizeof name, "%s", made);
        std::atexit([] {
            // The error_code overload reports failure without throwing; an exception leaving an
            // exit handler would terminate the process.
            std::error_code ignored;
            std::filesystem::remove_all(name, ignored);
        });
        return std::string(made);
    }();
    return dir;
}

// Mode "wb" truncates an existing file and rewrites it under the same name. With size 0 the data
// pointer is not touched and an empty file results.
std::string Fuzz_WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = Fuzz_Dir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

std::string Fuzz_WriteText(const char* name, std::string_view text) {
    return Fuzz_WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Fuzz_Remove(const char* name) { std::remove((Fuzz_Dir() + "/" + name).c_str()); }

std::string Fuzz_SourceFile(const char* relative) {
    std::ifstream in(std::string(TAVRINO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz: cannot read %s/%s\n", TAVRINO_SOURCE_DIR, relative);
        std::abort();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

void SetText(char** slot, const char* text) { *slot = Str_Dup(text); }

// The backend keeps every mode set and cursor shape; over millions of runs
// that list would fill the memory, so it starts afresh now and then.
void TrimRecords() {
    if (Headless::ModesSet().size() + Headless::CursorShapes().size() < 100000) return;
    // A reset is followed by switching endless keys on again, as at start-up, because the walk
    // relies on Esc to close its menus once the input's keys run out.
    Headless::Reset();
    Headless::SetEndlessKeys(true);
}

} // namespace

// Trimming comes before the early return, so it happens on each call, while the rest runs only on
// the first.
void Fuzz_StartViewer() {
    static bool started = false;
    TrimRecords();
    if (started) return;
    started = true;
    // An index refused beside its file would go to the real cache directory.
    setenv("XDG_CACHE_HOME", "/dev/null/no-cache", 1);
    // /dev/null is no directory, so nothing can be created below it, and the 1 replaces a value
    // already in the environment.
    setenv("XDG_STATE_HOME", "/dev/null/no-state", 1); // the reader's places, likewise
    Headless::Reset();
    Headless::SetEndlessKeys(true);
    Headless::SetPictureLimit(8); // a long key run would fill the memory with them
    if (Scr_Init() != 1) std::abort();
    SetText(&MessageText.messages[11], "[h1] Screen %s shares its name.");
    SetText(&MessageText.messages[12], "[h2] Screen %s is named by no item.");
    SetText(&MessageText.messages[13], "[h3] Name line of %s not found.");
    SetText(&MessageText.messages[14], "[h4] Menu %s is missing from the index of %s.");
    SetText(&MessageText.messages[15], "[h5] Item %s names nothing in the index of %s.");
    SetText(&MessageText.messages[16], "[h6] The index names menu %s, which %s lacks.");
    SetText(&MessageText.messages[17], "[h7] Menu among screens: %s in %s.");
    SetText(&MessageText.messages[18], "[h8] %s is not in %s.");
    SetText(&MessageText.messages[19], "[h9] Line %d of %s is wider than %d columns.");
    // The boxes that count what a load did not show carry the tag of the
    // warning they count.
    SetText(&MessageText.messages[20], "[h9] And %ld more lines wider than %d columns.");
    SetText(&MessageText.messages[21], "[h7] And %ld more menus among screens.");
    SetText(&MessageText.messages[22], "[h3] And %ld more name lines not found.");
    SetText(&MessageText.messages[23], "[h2] And %ld more screens named by no item.");
    SetText(&MessageText.errors[1], "[h10] Cannot open %s.");
    SetText(&MessageText.errors[11], "[h11] %s not found.");
    SetText(&MessageText.errors[12], "[h12] %s starts with a screen.");
    SetText(&MessageText.errors[13], "[h13] %s ends too early.");
    // The indexes go in tag order: messages 11 to 19 are h1 to h9, then errors 1, 11, 12 and 13
    // are h10 to h13. Moving a text to another slot means changing its index here too.
    InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19, MessageText.errors,
                      1, 11, 12, 13);
    // As the program's start sets them: the dialogs' texts (their English, as
    // no language file is loaded).
    InitHelp_DialogTexts();
}

void Fuzz_SetMode(int mode) {
    if (VideoState.mode == mode) return;
    Scr_Close();
    VideoState.requestedMode = static_cast<int16_t>(mode);
    if (Scr_Init() != 1) std::abort();
}

// Both results are views into `all`, which must outlive them. "A\n@@KEYS@@\nB" gives "A" and "B":
// the newlines around the mark belong to neither part. A mark on the very first line is not found,
// since a newline must precede it.
std::string_view Fuzz_Split(std::string_view all, std::string_view mark, std::string_view* rest,
                            bool* found) {
    std::string line = "\n" + std::string(mark) + "\n";
    size_t cut = all.find(line);
    if (found != nullptr) *found = cut != std::string_view::npos;
    if (cut == std::string_view::npos) {
        *rest = std::string_view();
        return all;
    }
    *rest = all.substr(cut + line.size());
    return all.substr(0, cut);
}

void Fuzz_PushKeys(std::string_view keys, bool breaks) {
    static const KeyPair Chosen[16] = {
        {13, 28}, {27, 1},  {0, 72}, {0, 80}, {0, 73}, {0, 81}, {0, 71}, {0, 79},
        {32, 57}, {10, 28}, {8, 14}, {9, 15}, {0, 59}, {0, 75}, {0, 77}, {3, 46},
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        auto b = static_cast<uint8_t>(keys[i]);
        // An FE or FF with fewer than three bytes after it is not an event and falls through to
        // the last branch, FF becoming scan code 0x7F.
        if ((b == 0xFE || b == 0xFF) && i + 3 < keys.size()) {
            auto at = [&](size_t k) { return static_cast<uint8_t>(keys[i + k]); };
            if (b == 0xFF) {
                // Rows and columns a little past the screen's: the margin.
                static const MouseAction Actions[3] = {MouseAction::LeftClick, MouseAction::WheelUp,
                                                       MouseAction::WheelDown};
                // Rows run from -4 to 59 and columns from -4 to 251.
                Headless::PushMouse(Actions[at(1) % 3], at(2) % 64 - 4, at(3) - 4);
            } else {
                char32_t ch = static_cast<char32_t>(at(1) << 16 | at(2) << 8 | at(3)) % 0x110000;
                // Surrogates are no characters, so they become U+FFFD; below, ASCII codes are
                // moved up by 0x100, 0x41 to 0x141, as plain bytes already type those.
                if (ch >= 0xD800 && ch < 0xE000) ch = 0xFFFD;
                Headless::PushChar(ch < 0x80 ? ch + 0x100 : ch);
            }
            // The loop's own increment passes the lead byte, so an event uses four bytes.
            i += 3;
        } else if (b == 0xFD && breaks) {
            Headless::PushBreak();
        } else if (b < 16) {
            Headless::PushKey(Chosen[b].ch, Chosen[b].scan);
        } else if (b < 0x80) {
            Headless::PushKey(b, 0);
        } else {
            // 0xBB, for example, gives scan code 59, the F1 entry of the table; FD without
            // `breaks` gives 0x7D.
            Headless::PushKey(0, static_cast<uint8_t>(b - 0x80));
        }
    }
}

// The loop asks for the count before each read, because endless Esc would keep answering reads
// after the queue is empty.
void Fuzz_DrainKeys() {
    while (Headless::KeysLeft() > 0) Plat_ReadKey();
}

// Writes the screen index of a help file beside it, as a viewer's first start
// would: the build runs it on the bundled manual, so that an installed viewer
// finds a valid index in its data directory and never has to write one there.
// The viewer's own loader does the work, over the in-memory backend; the intro
// page is passed with Enter, and a load that shows any message box fails.
//
//   tavrino_index HELPFILE
#include "base/result.h"
#include "base/str.h"
#include "help/help.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Boxes are counted, never read, so every text only needs to take its arguments.
void SetTexts() {
    for (int n = 11; n <= 19; ++n) MessageText.messages[n] = Str_Dup("%s %s %d");
    for (int n : {1, 11, 12, 13}) MessageText.errors[n] = Str_Dup("%s");
    InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19, MessageText.errors,
                      1, 11, 12, 13);
}

bool IsFile(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int Fail(const char* path, const char* why) {
    std::fprintf(stderr, "tavrino_index: %s: %s\n", path, why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrino_index HELPFILE\n");
        return 2;
    }
    const char* path = argv[1];
    char index[Help_PathSize];
    if (std::strlen(path) >= sizeof HelpState.helpPath ||
        !Index_PathFor(path, index, sizeof index)) {
        return Fail(path, "the path is too long");
    }
    // Made afresh beside the file, or not at all: never in a cache directory.
    setenv("XDG_CACHE_HOME", "/dev/null/no-cache", 1);
    std::remove(index);

    Headless::Reset();
    Headless::SetStartMode(3, 0);
    if (Scr_Init() != Scr_Done) return Fail(path, "no memory for the screen");
    SetTexts();
    Headless::PushKey(13, 28); // Enter on the intro page
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", path);
    int result = Help_Load(HelpState.helpPath);
    bool intro = HelpState.introLines[0] != nullptr;
    // Without an intro page the Enter is still queued; a box takes it or reads
    // the empty queue.
    bool quiet = Headless::DryReads() == 0 && Headless::KeysLeft() == (intro ? 0u : 1u);
    Help_Release();
    Scr_Close();
    Lang_Release();

    if (result != Help_Ok) return Fail(path, "the help file does not load");
    if (!quiet) {
        std::remove(index);
        return Fail(path, "the load shows warnings; tavrino --check names them");
    }
    if (!IsFile(index)) return Fail(index, "the index was not written");
    return 0;
}

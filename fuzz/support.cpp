#include "base/str.h"
#include "support.h"

#include "help/help.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

const std::string& Fuzz_Dir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/tavrino-fuzz-XXXXXX";
        char* made = mkdtemp(tmpl.data());
        if (made == nullptr) std::abort();
        return std::string(made);
    }();
    return dir;
}

std::string Fuzz_WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = Fuzz_Dir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

namespace {

void SetText(char** slot, const char* text) { *slot = Str_Dup(text); }

} // namespace

void Fuzz_StartViewer() {
    static bool started = false;
    if (started) return;
    started = true;
    Headless::Reset();
    Headless::SetEndlessKeys(true);
    if (Scr_Init() != 1) std::abort();
    SetText(&MessageText.messages[11], "Screen %s shares its name.");
    SetText(&MessageText.messages[12], "Screen %s is named by no item.");
    SetText(&MessageText.messages[13], "Name line of %s not found.");
    SetText(&MessageText.messages[14], "Menu %s is missing from the index of %s.");
    SetText(&MessageText.messages[15], "Item %s names nothing in the index of %s.");
    SetText(&MessageText.messages[16], "The index names menu %s, which %s lacks.");
    SetText(&MessageText.messages[17], "Menu among screens: %s in %s.");
    SetText(&MessageText.messages[18], "%s is not in %s.");
    SetText(&MessageText.messages[19], "Line %d of %s is wider than %d columns.");
    SetText(&MessageText.errors[1], "Cannot open %s.");
    SetText(&MessageText.errors[11], "%s not found.");
    SetText(&MessageText.errors[12], "%s starts with a screen.");
    SetText(&MessageText.errors[13], "%s ends too early.");
    InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19, MessageText.errors,
                      1, 11, 12, 13);
}

/*
 * Holds the one notice text and hands out pointers into it, to the intro page's lines or to the
 * hook.
 */
#include "help/notice.h"

const char* const HelpNotice_English =
    "This help is not available in \"%s\"; it is shown in English.";

NoticeRoutine HelpNotice_TopFrame = nullptr;

namespace {

std::string Notice;

} // namespace

void HelpNotice_Set(const std::string& text) { Notice = text; }

const std::string& HelpNotice_Text() { return Notice; }

void HelpNotice_IntroLines(char* const* lines, int cap, const char** out, int* count) {
    int n = 0;
    // With room for a single line the notice is left out whole.
    if (!Notice.empty() && cap >= 2) {
        out[n++] = Notice.c_str();
        out[n++] = "";
    }
    for (int i = 0; n < cap && lines[i] != nullptr; ++i) out[n++] = lines[i];
    // The closing null is not counted, so `out` needs cap + 1 entries.
    out[n] = nullptr;
    *count = n;
}

void HelpNotice_WithoutIntro() {
    if (!Notice.empty() && HelpNotice_TopFrame != nullptr) HelpNotice_TopFrame(Notice.c_str());
}

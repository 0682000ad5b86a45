// Message boxes with the texts of a fuzzed language file: it is loaded, its
// MESSAGES and ERRORS numbers are handed to InitHelp_Messages (the start-up's
// numbers, or after a line "@@NUMBERS@@" thirteen of the fuzzer's bytes), and
// every help text and start-up text is shown with the arguments its callers
// pass. The first byte picks the video mode (40 or 80 columns, colour or not).
// A box puts back the screen under it when its key comes.
#include "help/help.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "support.h"
#include "ui/msg.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const Path = "/usr/share/tavrino/tavrino.hlp";

void StartHelpTexts(const int* m, const int* e) {
    InitHelp_Messages(MessageText.messages, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8],
                      MessageText.errors, e[0], e[1], e[2], e[3]);
}

// One box; the text page must be as it was once the key closed it.
template <class... A> void Box(const char* text, const A&... args) {
    const Cell* page = Headless::Page();
    std::vector<Cell> before(page, page + Headless::PageRows() * Headless::PageCols());
    Msg_Show(text, args...);
    if (!std::equal(before.begin(), before.end(), Headless::Page())) {
        std::fprintf(stderr, "fuzz_msgbox: the box left cells behind: %s\n", text);
        std::abort();
    }
}

void ShowAll() {
    const char* name = "Colours";
    Box(Help_Text(HT_SharedOrphan), name);
    Box(Help_Text(HT_Orphan), name);
    Box(Help_Text(HT_NameLineLost), name);
    Box(Help_Text(HT_IndexMenuMissing), name, Path);
    Box(Help_Text(HT_IndexItemUnknown), name, Path);
    Box(Help_Text(HT_IndexMenuExtra), name, Path);
    Box(Help_Text(HT_MenuAmongScreens), name, Path);
    Box(Help_Text(HT_NotFound), name, Path);
    Box(Help_Text(HT_LineTooWide), 123456, Path, VideoState.cols - 2);
    Box(Help_Text(HT_CannotOpen), Path);
    Box(Help_Text(HT_FileNotFound), "tavrino.hlp");
    Box(Help_Text(HT_ScreenFirst), Path);
    Box(Help_Text(HT_EndInMenus), Path);
    Box(Help_Text(static_cast<HelpSlot>(0)));
    Box(Lang_Text(LangTable::Messages, 4), 99);
    Box(Lang_Text(LangTable::Errors, 3));
    Box(Lang_Text(LangTable::Errors, 14));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    if (size == 0) return 0;
    static const int Modes[4] = {3, 7, 0, 2};
    Fuzz_SetMode(Modes[data[0] & 3]);
    std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view numbers;
    bool own = false;
    std::string_view language = Fuzz_Split(all, "@@NUMBERS@@", &numbers, &own);
    std::string path = Fuzz_WriteText("box.ost", language);
    char section[] = "Tavrino";
    Lang_Load(path.c_str(), section);
    // The load released the texts the help engine pointed at: take them anew.
    static const int Messages[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    static const int Errors[4] = {1, 11, 12, 13};
    if (own && numbers.size() >= 13) {
        int m[9];
        int e[4];
        for (int i = 0; i < 9; ++i)
            m[i] = static_cast<signed char>(numbers[static_cast<size_t>(i)]);
        for (int i = 0; i < 4; ++i)
            e[i] = static_cast<signed char>(numbers[static_cast<size_t>(9 + i)]);
        StartHelpTexts(m, e);
    }
    StartHelpTexts(Messages, Errors);
    ShowAll();
    Headless::ClearRefreshes();
    Headless::ClearConsole();
    return 0;
}

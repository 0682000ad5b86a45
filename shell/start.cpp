// The viewer's start-up and shutdown order, the command line, the hooks it
// installs in the layers below and the break routines.
#include "shell/shell.h"

#include "shell/cli.h"

#include "base/fatal.h"
#include "base/path.h"
#include "base/result.h"
#include "help/help.h"
#include "help/loadwarn.h"
#include "help/marks.h"
#include "help/pageaids.h"
#include "help/texts.h"
#include "lang/lang.h"
#include "platform/platform.h"
#include "screen/speaker.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "ui/key.h"
#include "ui/msg.h"
#include "ui/pagesearch.h"
#include "ui/uitext.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Short enough to sit inside the frame on a 40-column screen as well.
const char* const Shell_Notice = "Enter opens an item, Esc leaves";

namespace {

constexpr int MinMode = 0;
constexpr int MaxMode = 32;

// The option's number as atoi reads it (sign, digits; none reads as 0), held
// to the range of int so that a long run of digits cannot overflow.
int ReadNumber(const char* p, const char** end) {
    char* stop = nullptr;
    long value = std::strtol(p, &stop, 10);
    *end = stop;
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// Reads the letter-number pairs after the '-' of one argument; false on a bad one.
bool ParseOption(const char* text) {
    const char* p = text + 1;
    while (*p != '\0') {
        if (*p != 'V' && *p != 'v') return false;
        int value = ReadNumber(p + 1, &p);
        if (value < MinMode || value > MaxMode) {
            Msg_Show(Lang_Text(LangTable::Messages, Messages_BadMode), value);
            return false;
        }
        VideoState.requestedMode = static_cast<int16_t>(value);
    }
    return true;
}

void ShowTitleWindow() {
    Window* title =
        Win_OpenColored(VideoState.rows, VideoState.cols, 0, 0, Colour_Yellow, Colour_Red);
    if (title == nullptr) {
        Msg_Show(Lang_Text(LangTable::Errors, Errors_TitleWindow));
        Scr_CursorShape(Cursor_NormalStart, Cursor_NormalEnd);
        Plat_Exit(1);
    }
    Win_Frame(title);
    Win_Title(title, " Tavrino ");
    int column = (VideoState.cols - static_cast<int>(std::strlen(Shell_Notice))) / 2;
    if (Win_Goto(title, title->rows - 2, column) != 0) Win_PutString(title, Shell_Notice);
    WinList_Add(title);
    Win_Refresh(title);
}

// What Fatal_Exit puts back after its report.
void CloseDisplay() {
    Scr_Close();
    Spk_Tone(0, 0);
}

// Internal errors found below the dialogs reach the user as any message does.
void ShowReport(const char* text) { Msg_Show("%s", text); }

// Every non-zero one of these was shown to the user by the help engine itself.
bool Accepted(int result) {
    return result == Help_Ok || result == Help_CannotOpen || result == Help_NoFile ||
           result == Help_ScreenFirst || result == Help_EndInMenus || result == Help_NotInitialised;
}

} // namespace

int Opt_Parse(int* argc, char** argv) {
    int kept = 0;
    for (int i = 0; argv[i] != nullptr; ++i) {
        if (argv[i][0] != '-') {
            argv[kept++] = argv[i];
            continue;
        }
        --*argc;
        if (!ParseOption(argv[i])) return -1;
    }
    return 0;
}

void Break_Init() { Plat_SetBreakRoutine(Break_Ignore); }

void Break_SetHandler(HookRoutine routine) {
    Plat_SetBreakRoutine(routine);
    BreakHook = routine;
}

void Break_Abort() {
    if (VideoState.background != nullptr) {
        Win_Clear(VideoState.background);
        Scr_CursorShape(Cursor_NormalStart, Cursor_NormalEnd);
        Win_Refresh(VideoState.background);
    }
    Scr_Close();
    Spk_Tone(0, 0);
    Plat_Exit(1);
}

void Shell_InstallHooks() {
    FatalHook = Mem_Report;
    CloseHook = CloseDisplay;
    ReportHook = ShowReport;
    PageSearch_Finder = Help_FindInPage;
}

void Shell_ResetForTests() {
    WinList_Reset();
    if (VideoState.background != nullptr || VideoState.screenImage != nullptr) Scr_Close();
    VideoState = VideoRecord{};
    Help_Release();
    HelpState = HelpRecord{};
    Marks_Reset();
    LoadWarn_Begin();
    Help_ResetTexts();
    UiText_Reset();
    Lang_Release();
    Path_Release();
    Key_Extended = 0;
    Hooks_Reset();
    Shell_InstallHooks();
}

void Shell_Main(int argc, char** argv) {
    Mem_CatchNew();
    Shell_InstallHooks();
    Path_Init(argc > 0 ? argv[0] : nullptr);
    Cli_Prepare(&argc, argv);
    Lang_Select("Tavrino");
    if (Opt_Parse(&argc, argv) != 0) {
        Msg_Show(Lang_Text(LangTable::Errors, Errors_BadCommandLine));
        Plat_Exit(1);
    }
    Cli_Run(&argc, argv);
    Break_Init();
    if (Scr_Init() != Scr_Done) {
        Plat_ConsoleErr("tavrino: not enough memory to set up the screen\n");
        Plat_Exit(1);
    }
    Break_SetHandler(Break_Abort);
    Scr_CursorShape(Cursor_Hidden, Cursor_Hidden);
    if (InitHelp_Messages(MessageText.messages, Messages_SharedOrphan, Messages_Orphan,
                          Messages_NameLineLost, Messages_IndexMenuMissing,
                          Messages_IndexItemUnknown, Messages_IndexMenuExtra,
                          Messages_MenuAmongScreens, Messages_NotFound, Messages_LineTooWide,
                          MessageText.errors, Errors_HelpCannotOpen, Errors_HelpNotFound,
                          Errors_ScreenFirst, Errors_EndInMenus) == -1) {
        Plat_Exit(1);
    }
    InitHelp_DialogTexts();
    ShowTitleWindow();

    int result = Cli_FindText() != nullptr ? Help_RunFind(Cli_FindText(), Cli_HelpFile())
                 : argc >= 2               ? Help_RunTopic(argv[1], Cli_HelpFile())
                                           : Help_Run(Cli_HelpFile(), 0);
    if (!Accepted(result)) Msg_Show("Internal Help Error: Unexpected return value of %d.", result);

    Win_Refresh(VideoState.background);
    Scr_CursorShape(Cursor_NormalStart, Cursor_NormalEnd);
    Scr_Close();
    Spk_Tone(0, 0);
    Plat_Exit(result == Help_Ok ? 0 : 1);
}

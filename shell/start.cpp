// The viewer's start-up and shutdown order (the command line is read by
// shell/options.cpp and shell/cli.cpp), the hooks it installs in the layers
// below and the break routines.
#include "shell/shell.h"

#include "shell/cli.h"
#include "shell/options.h"

#include "base/fatal.h"
#include "base/path.h"
#include "base/result.h"
#include "base/text.h"
#include "help/help.h"
#include "help/loadwarn.h"
#include "help/marks.h"
#include "help/notice.h"
#include "help/pageaids.h"
#include "help/texts.h"
#include "lang/choose.h"
#include "lang/lang.h"
#include "platform/platform.h"
#include "screen/speaker.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "ui/key.h"
#include "ui/msg.h"
#include "ui/show.h"
#include "ui/uitext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Short enough to sit inside the frame on a 40-column screen as well.
const char* const Shell_Notice = "Enter opens an item, Esc leaves";

namespace {

Window* TitleWindow = nullptr; // the frame behind every menu, once it is shown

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
    TitleWindow = title;
    Win_Refresh(title);
}

// The notice of a help file in another language than the one asked for, on
// the row above the title window's own line where the file has no intro page.
void ShowNoticeInTitle(const char* text) {
    Window* title = TitleWindow;
    if (title == nullptr || title->rows < 4) return;
    std::string_view notice(text);
    notice = notice.substr(0, Text_FitColumns(notice, title->cols - 4));
    int column = (title->cols - Text_Width(notice)) / 2;
    if (Win_Goto(title, title->rows - 3, column) != 0) Show_PutText(title, notice);
    Win_Refresh(title);
}

// The notice in the language file's words, naming the language asked for.
void PrepareNotice() {
    HelpNotice_TopFrame = ShowNoticeInTitle;
    if (!Cli_HelpFellBack()) return HelpNotice_Set(std::string());
    const MsgArg args[] = {Msg_Arg(Lang_Chosen.asked.c_str())};
    HelpNotice_Set(Msg_Format(Help_MessageOr(HelpNotice_Number, HelpNotice_English), args, 1));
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
    Options = OptRecord{};
    HelpNotice_Set(std::string());
    HelpNotice_TopFrame = nullptr;
    TitleWindow = nullptr;
    Lang_Chosen = LangChoice{};
    UiText_Reset();
    Lang_Release();
    Path_Release();
    Key_Reset();
    Hooks_Reset();
    Shell_InstallHooks();
}

void Shell_Main(int argc, char** argv) {
    Mem_CatchNew();
    Shell_InstallHooks();
    Path_Init(argc > 0 ? argv[0] : nullptr);
    Cli_Start(argc, argv);
    Lang_Select("Tavrino", Options.language.c_str());
    int parsed = Opt_Parse(&argc, argv);
    if (parsed == Opt_BadClassic) Msg_Show(Lang_Text(LangTable::Errors, Errors_BadCommandLine));
    if (parsed != 0) Plat_Exit(1);
    Break_Init();
    // Scr_Init refuses only when a root window cannot be allocated.
    if (Scr_Init() != Scr_Done) Fatal_Exit();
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
    const char* helpFile = Cli_HelpFile();
    PrepareNotice();
    ShowTitleWindow();

    int result = Cli_FindText() != nullptr ? Help_RunFind(Cli_FindText(), helpFile)
                 : argc >= 2               ? Help_RunTopic(argv[1], helpFile)
                                           : Help_Run(helpFile, 0);
    if (!Accepted(result)) Msg_Show("Internal Help Error: Unexpected return value of %d.", result);

    Win_Refresh(VideoState.background);
    Scr_CursorShape(Cursor_NormalStart, Cursor_NormalEnd);
    Scr_Close();
    Spk_Tone(0, 0);
    Plat_Exit(result == Help_Ok ? 0 : 1);
}

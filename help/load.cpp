// The help file loader: the header texts, the intro page and load message, the
// menus, and the screen directory, from the screen index when it fits and by a
// full pass over the file otherwise.
#include "base/result.h"
#include "base/str.h"
#include "base/fatal.h"
#include "help/help.h"

#include "help/loadwarn.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/msg.h"
#include "ui/pager.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// fgets-style reads of 255 keep 254 characters, line end included.
constexpr int ReadSize = Help_LineSize - 1;
constexpr int IntroLineCap = Help_IntroLines - 1;
// The load message's box: three rows at the top, four columns in from each side.
constexpr int LoadBoxRows = 3;
constexpr int LoadBoxTop = 2;
constexpr int LoadBoxLeft = 4;
constexpr int MenuItemCap = Help_MenuItems - 1;
// Past this many lines a header section or menu block only ignores lines, so its
// counter can stop there instead of running on for ever.
constexpr int CounterCap = 1000;

bool IsLine(const char* line, const char* keyword) { return std::strcmp(line, keyword) == 0; }

// The lines of the passes are read in place, their line ends already gone.
template <size_t N> bool IsLine(const FileLine& line, const char (&keyword)[N]) {
    return line.length == N - 1 && std::memcmp(line.text, keyword, N - 1) == 0;
}

// A heap copy, as Str_Dup makes it, of a line read in place.
char* CopyOrDie(const FileLine& line) {
    auto* copy = static_cast<char*>(Plat_Alloc(line.length + 1));
    if (copy == nullptr) Fatal_Exit();
    if (line.length > 0) std::memcpy(copy, line.text, line.length);
    copy[line.length] = '\0';
    return copy;
}

bool ReadCutLine(char* line) {
    if (!File_ReadLine(HelpState.helpFile, line, ReadSize)) return false;
    Str_CutLineEnd(line);
    return true;
}

bool ReadLineIn(FileLine* line) { return File_ReadLineIn(HelpState.helpFile, ReadSize, line); }

int ScreenCols() { return VideoState.cols; }

// ---- Header -------------------------------------------------------------------

enum class Section { None, LoadMessage, Footer, Intro };

struct Header {
    Section section = Section::None;
    int counter = 0;
};

void Header_Store(const Header& h, const FileLine& line) {
    switch (h.section) {
    case Section::LoadMessage:
        if (h.counter == 0) HelpState.loadMessage = CopyOrDie(line);
        break;
    case Section::Footer:
        if (h.counter == 0) HelpState.lastLine = CopyOrDie(line);
        break;
    case Section::Intro:
        if (h.counter == -1) {
            HelpState.introTitle = CopyOrDie(line);
        } else if (h.counter >= 0 && h.counter < IntroLineCap) {
            HelpState.introLines[h.counter] = CopyOrDie(line);
        }
        break;
    case Section::None:
        break;
    }
}

void Header_Line(Header& h, const FileLine& line) {
    if (IsLine(line, "::LOAD_MESSAGE")) {
        Str_Free(HelpState.loadMessage);
        h = {Section::LoadMessage, -1};
    } else if (IsLine(line, "::LAST_LINE")) {
        Str_Free(HelpState.lastLine);
        h = {Section::Footer, -1};
    } else if (IsLine(line, "::INTRO")) {
        Str_Free(HelpState.introTitle);
        for (char*& l : HelpState.introLines) Str_Free(l);
        h = {Section::Intro, -2};
    } else {
        Header_Store(h, line);
    }
    if (h.counter < CounterCap) h.counter++;
}

// Reads the header; true with the line that ended it (::MENU or ::SCREEN) in
// `line`, false when the file ended first.
bool ReadHeader(FileLine* line) {
    Header h;
    while (ReadLineIn(line)) {
        if (IsLine(*line, "::MENU") || IsLine(*line, "::SCREEN")) return true;
        Header_Line(h, *line);
    }
    return false;
}

// ---- Menus ----------------------------------------------------------------------

void AddMenuLine(const FileLine& line, int index) {
    if (index == 0) {
        Help_AppendMenu(Help_NewMenu(""));
        HelpState.menuTail->title = Help_CopyMenuText(line.text, line.length);
    } else if (index >= 1 && index <= MenuItemCap && HelpState.menuTail != nullptr) {
        HelpState.menuTail->items[index - 1] = Help_CopyMenuText(line.text, line.length);
    }
}

// From the line that ended the header up to the first ::SCREEN line; false when
// the file ends first.
bool ReadMenus(FileLine* line) {
    int index = 0;
    while (!IsLine(*line, "::SCREEN")) {
        if (IsLine(*line, "::MENU")) {
            index = 0;
        } else {
            AddMenuLine(*line, index);
            if (index < CounterCap) index++;
        }
        if (!ReadLineIn(line)) return false;
    }
    return true;
}

// ---- Full pass over the screens ----------------------------------------------

// A line is never narrower than its length, and only a TAB makes it wider, so
// the full pass measures only the lines that might be too wide.
bool TooWide(const FileLine& line, int allowed) {
    if (line.length > static_cast<size_t>(allowed)) return true;
    if (!line.tab) return false;
    int width = 0;
    for (size_t i = 0; i < line.length; ++i) width = Str_NextColumn(width, line.text[i]);
    return width > allowed;
}

void CheckWidth(const FileLine& line, int64_t lineNo) {
    int allowed = Help_WidthAllowed();
    if (!TooWide(line, allowed)) return;
    int shown = lineNo > INT_MAX ? INT_MAX : static_cast<int>(lineNo);
    LoadWarn_Show(LoadWarning::LineTooWide, Help_Text(HT_LineTooWide), shown,
                  static_cast<const char*>(HelpState.helpPath), allowed);
}

enum class Block { None, Screen, Menu };

struct Scan {
    int64_t fileSize = 0;
    int64_t lineNo = 0;
    Block block = Block::None;
    int64_t counter = 1;
};

// The text lines of the open screen: the lines since its ::SCREEN line, less
// the name line. A screen longer than its 16-bit count can say keeps the most
// it can say.
void Scan_CloseScreen(const Scan& s) {
    if (s.block != Block::Screen || HelpState.screenTail == nullptr) return;
    int64_t lines = s.counter - 1;
    HelpState.screenTail->lines = static_cast<int16_t>(lines > INT16_MAX ? INT16_MAX : lines);
}

// Reads from the start up to the ::SCREEN line that ended the menus, checking
// widths; false when the file ends first. Only the whole keyword line counts,
// as everywhere else: a header comment such as "::SCREENS" must not start the
// screen part early and have the menus reported as misplaced.
bool Scan_MenuPart(Scan& s, FileLine* line) {
    while (ReadLineIn(line)) {
        s.lineNo++;
        if (IsLine(*line, "::SCREEN")) return true;
        CheckWidth(*line, s.lineNo);
    }
    return false;
}

enum class Step { Next, End, Fail };

// One line of the screen part.
Step Scan_Line(Scan& s, const FileLine& line) {
    CheckWidth(line, s.lineNo);
    if (Help_EndsScreenText(line.text, line.length)) {
        if (IsLine(line, "::SCREEN")) {
            Scan_CloseScreen(s);
            s.counter = 0;
            s.block = Block::Screen;
        } else if (IsLine(line, "::END")) {
            return Step::End;
        } else if (IsLine(line, "::MENU")) {
            // The screen's text ends here, as it would at a ::SCREEN line.
            Scan_CloseScreen(s);
            s.block = Block::Menu;
            s.counter = 0;
        }
    }
    if (s.counter == 0 && s.block == Block::Screen) {
        if (Help_AddScreen(s.fileSize) == Help_EndInMenus) return Step::Fail;
        s.lineNo++;
    }
    if (s.counter == 1 && s.block == Block::Menu) {
        char title[Help_LineSize];
        std::memcpy(title, line.text, line.length);
        title[line.length] = '\0';
        LoadWarn_Show(LoadWarning::MenuAmongScreens, Help_Text(HT_MenuAmongScreens),
                      static_cast<const char*>(title), static_cast<const char*>(HelpState.helpPath));
    }
    s.counter++;
    s.lineNo++;
    return Step::Next;
}

int ScanScreens() {
    Scan s;
    FileLine line{};
    s.fileSize = File_Size(HelpState.helpFile);
    File_Seek(HelpState.helpFile, 0);
    if (Scan_MenuPart(s, &line)) {
        for (;;) {
            Step step = Scan_Line(s, line);
            if (step == Step::Fail) {
                Msg_Show(Help_Text(HT_EndInMenus), static_cast<const char*>(HelpState.helpPath));
                return Help_EndInMenus;
            }
            if (step == Step::End || !ReadLineIn(&line)) break;
        }
    }
    Scan_CloseScreen(s);
    Index_Write(HelpState.menuHead, HelpState.screenHead, s.fileSize, HelpState.helpPath);
    return Help_Ok;
}

// Everything after the header, while the load message's area is saved.
int LoadBody(FileLine* line, bool headerEnded) {
    if (Help_ShowIntro() == Dialog_Esc) return Help_IntroEsc;
    if (headerEnded && IsLine(*line, "::SCREEN")) {
        Msg_Show(Help_Text(HT_ScreenFirst), static_cast<const char*>(HelpState.helpPath));
        return Help_ScreenFirst;
    }
    if (!headerEnded || !ReadMenus(line)) {
        Msg_Show(Help_Text(HT_EndInMenus), static_cast<const char*>(HelpState.helpPath));
        return Help_EndInMenus;
    }
    HelpScreen* indexed = Index_Load(HelpState.menuHead, HelpState.helpFile, HelpState.helpPath);
    if (indexed != nullptr) {
        Help_AdoptScreens(indexed);
        return Help_Ok;
    }
    return ScanScreens();
}

} // namespace

int Help_Load(const char* path) {
    // The help state holds one file; whatever an earlier load left goes first.
    Help_Release();
    LoadWarn_Begin();
    HelpState.helpFile = File_OpenRead(path);
    if (HelpState.helpFile == nullptr) {
        Msg_Show(Help_Text(HT_CannotOpen), path);
        return Help_CannotOpen;
    }
    FileLine line{};
    bool headerEnded = ReadHeader(&line);
    Window* saveUnder = Win_OpenOver(LoadBoxRows, ScreenCols() - 8, LoadBoxTop, LoadBoxLeft);
    if (saveUnder == nullptr) Fatal_Exit();
    int result = LoadBody(&line, headerEnded);
    LoadWarn_Finish();
    Win_Close(saveUnder);
    if (result != Help_Ok) {
        Help_Release();
        return result;
    }
    // Built here, the tables make the first page opened as quick as the next.
    Help_IndexNames();
    return result;
}

int Help_ShowIntro() {
    char buffer[Help_LineSize];
    if (HelpState.introLines[0] != nullptr) {
        int count = 0;
        while (count < IntroLineCap && HelpState.introLines[count] != nullptr) count++;
        if (count < 5) count = 5;
        const char* title = HelpState.introTitle != nullptr ? HelpState.introTitle : "";
        // A title line of 254 characters and its two blanks would need 257 bytes.
        std::snprintf(buffer, sizeof buffer, " %s ", title);
        if (Pager_Show(buffer, HelpState.introLines, HelpState.lastLine, count + 2, ScreenCols()) != Dialog_Ok) {
            return Dialog_Esc;
        }
    }
    if (HelpState.loadMessage == nullptr) return Dialog_Ok;
    Window* w = Win_OpenColored(LoadBoxRows, ScreenCols() - 8, LoadBoxTop, LoadBoxLeft, Colour_Black, Colour_Cyan);
    if (w == nullptr) Fatal_Exit();
    Win_Frame(w);
    std::snprintf(buffer, sizeof buffer, "%s", HelpState.loadMessage);
    Str_FitWidth(buffer, ScreenCols() - 12);
    Win_Goto(w, 1, 2);
    Win_PutText(w, buffer);
    Win_Refresh(w);
    Win_Free(w);
    return 0;
}

int Help_AddMenuLine(const char* line, int index) {
    AddMenuLine(FileLine{line, std::strlen(line), false, false}, index);
    return 0;
}

int Help_AddScreen(int64_t fileSize) {
    HelpScreen* screen = Help_ReadScreenHead(fileSize);
    if (screen == nullptr) return Help_EndInMenus;
    Help_AppendScreen(screen);
    return Help_Ok;
}

HelpScreen* Help_ReadScreenHead(int64_t fileSize) {
    FileLine line{};
    int64_t offset = File_Tell(HelpState.helpFile);
    if (!ReadLineIn(&line)) return nullptr;
    HelpScreen* screen = Help_NewScreen(line.text, line.length);
    screen->offset = offset;
    if (fileSize - offset < 255) {
        // The check moves the stream; the pass goes on after the name line.
        int64_t after = File_Tell(HelpState.helpFile);
        screen->offset = Help_CheckOffset(screen->name, offset);
        File_Seek(HelpState.helpFile, after);
    }
    return screen;
}

int64_t Help_CheckOffset(const char* name, int64_t offset) {
    char line[Help_LineSize];
    File_Seek(HelpState.helpFile, offset);
    if (!ReadCutLine(line)) return offset;
    if (IsLine(line, name)) return offset;
    for (int64_t at = offset - 1; at >= offset - 9 && at >= 0; --at) {
        if (File_Seek(HelpState.helpFile, at) && ReadCutLine(line) && IsLine(line, name)) return at;
    }
    LoadWarn_Show(LoadWarning::NameLineLost, Help_Text(HT_NameLineLost), name);
    return offset >= 6 ? offset - 6 : 0;
}

int Help_WidthAllowed() { return ScreenCols() - 2; }

bool Help_EndsScreen(const char* line) { return Help_EndsScreenText(line, std::strlen(line)); }

bool Help_EndsScreenText(const char* text, size_t length) {
    if (length < 5 || text[0] != ':') return false;
    FileLine line{text, length, false, false};
    return IsLine(line, "::SCREEN") || IsLine(line, "::MENU") || IsLine(line, "::END");
}


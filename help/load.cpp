// The help file loader: the header texts, the intro page and load message, the
// menus, and the screen directory, from the screen index when it fits and by a
// full pass over the file otherwise.
#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"
#include "help/help.h"

#include "base/text.h"
#include "help/loadwarn.h"
#include "help/notice.h"
#include "help/scan.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/msg.h"
#include "ui/pager.h"
#include "ui/show.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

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

// A heap copy, as Str_Dup makes it; memory running short ends the program.
char* CopyOrDie(std::string_view text) {
    auto* copy = static_cast<char*>(Plat_Alloc(text.size() + 1));
    if (copy == nullptr) Fatal_Exit();
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

bool ReadCutLine(char* line) {
    if (!File_ReadLine(HelpState.helpFile, line, ReadSize)) return false;
    Str_CutLineEnd(line);
    return true;
}

// The byte-order mark is no text: the first line read at the start of the file
// begins after it.
bool ReadLineIn(FileLine* line) {
    bool atStart = HelpState.bom && File_Tell(HelpState.helpFile) == 0;
    if (!File_ReadLineIn(HelpState.helpFile, ReadSize, line)) return false;
    if (atStart && line->length >= Text_BomSize) {
        line->text += Text_BomSize;
        line->length -= Text_BomSize;
    }
    return true;
}

int ScreenCols() { return VideoState.cols; }

// ---- Header -------------------------------------------------------------------

enum class Section { None, LoadMessage, Footer, Intro };

struct Header {
    Section section = Section::None;
    int counter = 0;
};

// The header's texts are kept as they show.
void Header_Store(const Header& h, std::string_view shown) {
    switch (h.section) {
    case Section::LoadMessage:
        if (h.counter == 0) HelpState.loadMessage = CopyOrDie(shown);
        break;
    case Section::Footer:
        if (h.counter == 0) HelpState.lastLine = CopyOrDie(shown);
        break;
    case Section::Intro:
        if (h.counter == -1) {
            HelpState.introTitle = CopyOrDie(shown);
        } else if (h.counter >= 0 && h.counter < IntroLineCap) {
            HelpState.introLines[h.counter] = CopyOrDie(shown);
        }
        break;
    case Section::None: break;
    }
}

void Header_Line(Header& h, HelpEvent& e) {
    if (e.keyword == HelpKeyword::LoadMessage) {
        Str_Free(HelpState.loadMessage);
        h = {Section::LoadMessage, -1};
    } else if (e.keyword == HelpKeyword::LastLine) {
        Str_Free(HelpState.lastLine);
        h = {Section::Footer, -1};
    } else if (e.keyword == HelpKeyword::Intro) {
        Str_Free(HelpState.introTitle);
        for (char*& l : HelpState.introLines) Str_Free(l);
        h = {Section::Intro, -2};
    } else if (e.keyword == HelpKeyword::Links) {
        HelpState.links = true;
        h = {Section::None, -1};
    } else {
        Header_Store(h, HelpScan_Shown(&e));
    }
    if (h.counter < CounterCap) h.counter++;
}

// ---- Menus ----------------------------------------------------------------------

void AddMenuLine(std::string_view line, int index) {
    if (index == 0) {
        Help_AppendMenu(Help_NewMenu(""));
        HelpState.menuTail->title = Help_CopyMenuText(line.data(), line.size());
    } else if (index >= 1 && index <= MenuItemCap && HelpState.menuTail != nullptr) {
        HelpState.menuTail->items[index - 1] = Help_CopyMenuText(line.data(), line.size());
    }
}

// ---- The pass -------------------------------------------------------------------

// How the header and menus part ended.
enum class MenusEnd { Screens, ScreenFirst, FileEnd };

struct Pass {
    HelpScan scan;
    HelpEvent e;
    int64_t fileSize = 0;
    // Lines of the header and menus too wide for the page, said only by the
    // full pass over the screens, which the index spares.
    std::vector<int64_t> wideMenuLines;
    bool lateMenu = false; // a ::MENU among the screens: its title comes next
};

void WarnTooWide(int64_t lineNo, int allowed) {
    // A file made of an info manual has no author to tell.
    if (HelpState.madeFromInfo) return;
    int shown = lineNo > INT_MAX ? INT_MAX : static_cast<int>(lineNo);
    LoadWarn_Show(LoadWarning::LineTooWide, Help_Text(HT_LineTooWide), shown,
                  static_cast<const char*>(HelpState.helpPath), allowed);
}

// Lines are numbered by the pieces they are read in, as the loader always has.
bool TooWide(HelpEvent& e) { return HelpScan_Wider(&e, Help_WidthAllowed()); }

// The header and the menus up to the ::SCREEN line that ends them.
MenusEnd ReadMenuPart(Pass& p) {
    Header h;
    while (HelpScan_Next(&p.scan, &p.e)) {
        HelpEvent& e = p.e;
        switch (e.kind) {
        case HelpEventKind::End: return MenusEnd::FileEnd;
        case HelpEventKind::PartEnd: HelpState.menusUtf8 = e.utf8; continue;
        case HelpEventKind::Keyword:
            if (e.keyword == HelpKeyword::Screen)
                return e.section == HelpSection::Header ? MenusEnd::ScreenFirst : MenusEnd::Screens;
            if (e.section == HelpSection::Header && e.keyword != HelpKeyword::Menu)
                Header_Line(h, e);
            break;
        case HelpEventKind::HeaderText: Header_Line(h, e); break;
        case HelpEventKind::MenuTitle:
        case HelpEventKind::MenuItem: AddMenuLine(e.raw, e.index); break;
        default: break;
        }
        if (TooWide(e)) p.wideMenuLines.push_back(e.piece);
    }
    return MenusEnd::FileEnd;
}

// The text lines of the open screen. A screen longer than its 16-bit count can
// say keeps the most it can say.
void CountLine(HelpScreen* screen) {
    if (screen != nullptr && screen->lines < INT16_MAX) ++screen->lines;
}

// The screen record of a name line; near the end of the file the name line's
// place is checked, as a short file may have lost bytes before it.
void AddScreen(Pass& p) {
    HelpScreen* screen = Help_NewScreen(p.e.raw.data(), p.e.raw.size());
    screen->offset = p.e.offset;
    screen->lines = 0;
    if (p.fileSize - p.e.offset < 255) {
        HelpScan_Detach(&p.scan);
        int64_t resume = File_Tell(HelpState.helpFile);
        screen->offset = Help_CheckOffset(screen->name, p.e.offset);
        File_Seek(HelpState.helpFile, resume);
    }
    Help_AppendScreen(screen);
}

void MenuAmongScreens(const HelpEvent& e) {
    std::string title(e.raw);
    LoadWarn_Show(LoadWarning::MenuAmongScreens, Help_Text(HT_MenuAmongScreens), title.c_str(),
                  static_cast<const char*>(HelpState.helpPath));
}

// Every screen from the name line after the first ::SCREEN on, up to ::END or
// the end of the file.
int ReadScreens(Pass& p) {
    int allowed = Help_WidthAllowed();
    for (int64_t line : p.wideMenuLines) WarnTooWide(line, allowed);
    HelpScreen* open = nullptr;
    while (HelpScan_Next(&p.scan, &p.e)) {
        HelpEvent& e = p.e;
        switch (e.kind) {
        case HelpEventKind::End:
            if (!e.noName) break;
            Msg_Show(Help_Text(HT_EndInMenus), static_cast<const char*>(HelpState.helpPath));
            return Help_EndInMenus;
        case HelpEventKind::PartEnd: continue;
        case HelpEventKind::ScreenName:
            AddScreen(p);
            open = HelpState.screenTail;
            continue;
        case HelpEventKind::ScreenText: CountLine(open); break;
        case HelpEventKind::Keyword:
            open = nullptr;
            p.lateMenu = e.keyword == HelpKeyword::Menu;
            break;
        case HelpEventKind::OutsideText:
            if (p.lateMenu) MenuAmongScreens(e);
            p.lateMenu = false;
            break;
        default: break;
        }
        if (TooWide(e)) WarnTooWide(e.piece, allowed);
        if (e.keyword == HelpKeyword::End) break;
    }
    Index_Write(HelpState.menuHead, HelpState.screenHead, p.fileSize, HelpState.helpPath);
    return Help_Ok;
}

// Everything after the header, while the load message's area is saved.
// The menus are read before the intro shows, as the header's texts are
// converted only once the whole header and menus part has been seen.
int LoadBody(Pass& p, MenusEnd end) {
    if (!HelpState.reloading && Help_ShowIntro() == Dialog_Esc) return Help_IntroEsc;
    if (end == MenusEnd::ScreenFirst) {
        Msg_Show(Help_Text(HT_ScreenFirst), static_cast<const char*>(HelpState.helpPath));
        return Help_ScreenFirst;
    }
    if (end == MenusEnd::FileEnd) {
        Msg_Show(Help_Text(HT_EndInMenus), static_cast<const char*>(HelpState.helpPath));
        return Help_EndInMenus;
    }
    // The index check reads the help file; the pass goes on after the ::SCREEN line.
    HelpScan_Detach(&p.scan);
    int64_t resume = File_Tell(HelpState.helpFile);
    HelpScreen* indexed = Index_Load(HelpState.menuHead, HelpState.helpFile, HelpState.helpPath);
    if (indexed != nullptr) {
        Help_AdoptScreens(indexed);
        return Help_Ok;
    }
    File_Seek(HelpState.helpFile, resume);
    return ReadScreens(p);
}

} // namespace

int Help_Load(const char* path) {
    // The help state holds one file; whatever an earlier load left goes first.
    Help_Release();
    LoadWarn_Begin();
    HelpState.generation++;
    HelpState.helpFile = File_OpenRead(path);
    HelpState.identity = FileIdentity{};
    if (HelpState.helpFile != nullptr) File_IdentityOf(HelpState.helpFile, &HelpState.identity);
    if (HelpState.helpFile == nullptr) {
        Msg_Show(Help_Text(HT_CannotOpen), path);
        return Help_CannotOpen;
    }
    auto* pass = new (std::nothrow) Pass;
    if (pass == nullptr) Fatal_Exit();
    pass->fileSize = File_Size(HelpState.helpFile);
    HelpScan_Begin(&pass->scan, HelpState.helpFile);
    HelpState.bom = pass->scan.bom;
    MenusEnd end = ReadMenuPart(*pass);
    Window* saveUnder = Win_OpenOver(LoadBoxRows, ScreenCols() - 8, LoadBoxTop, LoadBoxLeft);
    if (saveUnder == nullptr) Fatal_Exit();
    int result = LoadBody(*pass, end);
    delete pass;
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
    if (HelpState.introLines[0] == nullptr) HelpNotice_WithoutIntro();
    if (HelpState.introLines[0] != nullptr) {
        // The notice and an empty line stand above the file's own lines.
        const char* lines[IntroLineCap + 3];
        int count = 0;
        HelpNotice_IntroLines(HelpState.introLines, IntroLineCap + 2, lines, &count);
        if (count < 5) count = 5;
        const char* title = HelpState.introTitle != nullptr ? HelpState.introTitle : "";
        // As the title buffer of 256 bytes held it: the title cut to 253 columns.
        std::string_view text(title);
        std::string decorated = " ";
        decorated.append(text.substr(0, Text_CutToColumns(text, Help_LineSize - 3)));
        decorated += ' ';
        if (Pager_Show(decorated.c_str(), lines, HelpState.lastLine, count + 2, ScreenCols()) !=
            Dialog_Ok) {
            return Dialog_Esc;
        }
    }
    if (HelpState.loadMessage == nullptr) return Dialog_Ok;
    Window* w = Win_OpenColored(LoadBoxRows, ScreenCols() - 8, LoadBoxTop, LoadBoxLeft,
                                Colour_Black, Colour_Cyan);
    if (w == nullptr) Fatal_Exit();
    Win_Frame(w);
    std::string_view message(HelpState.loadMessage);
    message = message.substr(0, Text_FitColumns(message, ScreenCols() - 12));
    Win_Goto(w, 1, 2);
    Show_PutText(w, message);
    Win_Refresh(w);
    Win_Free(w);
    return 0;
}

int Help_AddMenuLine(const char* line, int index) {
    AddMenuLine(std::string_view(line), index);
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
    return HelpScan_EndsText(HelpScan_Keyword(std::string_view(text, length)));
}

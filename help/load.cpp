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
#include "help/part.h"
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

// The header and menus part, decided as the loader reads it.
PartScan MenuPart;

bool ReadPartLine(FileLine* line) {
    if (!ReadLineIn(line)) return false;
    Part_Line(&MenuPart, line->text, line->length, line->ended);
    return true;
}

// A header text kept as read becomes the text it shows.
void ConvertText(char*& text) {
    if (text == nullptr) return;
    std::string shown = Text_FromPart(text, HelpState.menusUtf8);
    Str_Free(text);
    text = CopyOrDie(FileLine{shown.c_str(), shown.size(), false, false});
}

// The header and menus part has ended: its encoding is known.
void DecideMenuPart() {
    HelpState.menusUtf8 = Part_IsUtf8(MenuPart);
    if (!MenuPart.high && !HelpState.menusUtf8) return; // ASCII reads the same either way
    ConvertText(HelpState.loadMessage);
    ConvertText(HelpState.lastLine);
    ConvertText(HelpState.introTitle);
    for (char*& l : HelpState.introLines) ConvertText(l);
}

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
    case Section::None: break;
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
    while (ReadPartLine(line)) {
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
        if (!ReadPartLine(line)) return false;
    }
    return true;
}

// ---- Full pass over the screens ----------------------------------------------

// A line is never narrower in columns than its length in bytes allows, and only
// a TAB makes it wider: a character of two columns takes three or four bytes.
// So the full pass measures only the lines that might be too wide.
bool MightBeTooWide(const FileLine& line, int allowed) {
    return line.length > static_cast<size_t>(allowed) || line.tab;
}

// The columns of a line as its part shows it: code page 437 a column a byte,
// tabs going on to the next tab stop.
int LineColumns(std::string_view text, bool utf8) {
    if (utf8) return Text_ColumnsFrom(Text_FromPart(text, true), 0);
    int width = 0;
    for (char c : text) width = Str_NextColumn(width, c);
    return width;
}

void WarnTooWide(int64_t lineNo, int allowed) {
    int shown = lineNo > INT_MAX ? INT_MAX : static_cast<int>(lineNo);
    LoadWarn_Show(LoadWarning::LineTooWide, Help_Text(HT_LineTooWide), shown,
                  static_cast<const char*>(HelpState.helpPath), allowed);
}

// A line of the header and menus part, whose encoding the loader already knows.
void CheckWidth(const FileLine& line, int64_t lineNo) {
    int allowed = Help_WidthAllowed();
    if (!MightBeTooWide(line, allowed)) return;
    if (LineColumns(std::string_view(line.text, line.length), HelpState.menusUtf8) > allowed)
        WarnTooWide(lineNo, allowed);
}

// The lines of the screen part being read that might be too wide: a part's
// encoding is known only at its end, and so is how wide they are. As code page
// 437 a line without a tab is as wide as its length; as UTF-8 it takes at most
// a column for a character of one or two bytes and two for a longer one, so
// only a line past that bound keeps its text to be measured (as does a tab
// line, a piece of a long line, and any line of a file with a byte-order
// mark, whose invalid bytes count a column each).
struct WideLine {
    int64_t lineNo;
    size_t length;
    bool tab;
    bool measure; // as UTF-8 it may be too wide: `text` holds it
    std::string text;
};

struct ScreenPart {
    PartScan scan;
    std::vector<WideLine> candidates;
};

size_t Utf8ColumnsAtMost(const char* text, size_t length) {
    size_t cols = 0;
    for (size_t i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) cols += b >= 0xE0 ? 2 : 1;
    }
    return cols;
}

void ScreenPart_Line(ScreenPart& part, const FileLine& line, int64_t lineNo) {
    Part_Line(&part.scan, line.text, line.length, line.ended);
    int allowed = Help_WidthAllowed();
    if (!MightBeTooWide(line, allowed)) return;
    bool measure = line.tab || part.scan.bom || !line.ended ||
                   Utf8ColumnsAtMost(line.text, line.length) > static_cast<size_t>(allowed);
    part.candidates.push_back({lineNo, line.length, line.tab, measure,
                               measure ? std::string(line.text, line.length) : std::string()});
}

// The part has ended: its lines too wide are reported, and a new part begins.
void ScreenPart_End(ScreenPart& part) {
    int allowed = Help_WidthAllowed();
    bool utf8 = Part_IsUtf8(part.scan);
    for (const WideLine& l : part.candidates) {
        bool wide = false;
        if (l.measure) {
            wide = LineColumns(l.text, utf8) > allowed;
        } else if (!utf8) {
            wide = !l.tab && l.length > static_cast<size_t>(allowed);
        }
        if (wide) WarnTooWide(l.lineNo, allowed);
    }
    part.candidates.clear();
    part.scan = Part_Begin(HelpState.bom);
}

enum class Block { None, Screen, Menu };

struct Scan {
    int64_t fileSize = 0;
    int64_t lineNo = 0;
    Block block = Block::None;
    int64_t counter = 1;
    ScreenPart part;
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
    bool ends = Help_EndsScreenText(line.text, line.length);
    if (ends) ScreenPart_End(s.part);
    ScreenPart_Line(s.part, line, s.lineNo);
    if (ends) {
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
        // The name line is the first of the screen's part.
        const char* name = HelpState.screenTail->name;
        size_t length = std::strlen(name);
        Part_Line(&s.part.scan, name, length, length + 1 < static_cast<size_t>(ReadSize));
        s.lineNo++;
    }
    if (s.counter == 1 && s.block == Block::Menu) {
        char title[Help_LineSize];
        std::memcpy(title, line.text, line.length);
        title[line.length] = '\0';
        LoadWarn_Show(LoadWarning::MenuAmongScreens, Help_Text(HT_MenuAmongScreens),
                      static_cast<const char*>(title),
                      static_cast<const char*>(HelpState.helpPath));
    }
    s.counter++;
    s.lineNo++;
    return Step::Next;
}

int ScanScreens() {
    Scan s;
    s.part.scan = Part_Begin(HelpState.bom);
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
    ScreenPart_End(s.part);
    Scan_CloseScreen(s);
    Index_Write(HelpState.menuHead, HelpState.screenHead, s.fileSize, HelpState.helpPath);
    return Help_Ok;
}

// Everything after the header, while the load message's area is saved.
// The menus are read before the intro shows, as the header's texts are
// converted only once the whole header and menus part has been seen.
int LoadBody(FileLine* line, bool headerEnded) {
    bool screenFirst = headerEnded && IsLine(*line, "::SCREEN");
    bool menusEnded = headerEnded && ReadMenus(line);
    DecideMenuPart();
    if (!HelpState.reloading && Help_ShowIntro() == Dialog_Esc) return Help_IntroEsc;
    if (screenFirst) {
        Msg_Show(Help_Text(HT_ScreenFirst), static_cast<const char*>(HelpState.helpPath));
        return Help_ScreenFirst;
    }
    if (!menusEnded) {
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
    HelpState.generation++;
    HelpState.helpFile = File_OpenRead(path);
    HelpState.identity = FileIdentity{};
    if (HelpState.helpFile != nullptr) File_IdentityOf(HelpState.helpFile, &HelpState.identity);
    if (HelpState.helpFile == nullptr) {
        Msg_Show(Help_Text(HT_CannotOpen), path);
        return Help_CannotOpen;
    }
    HelpState.bom = false;
    FileLine first{};
    if (File_ReadLineIn(HelpState.helpFile, ReadSize, &first))
        HelpState.bom = Text_HasBom(std::string_view(first.text, first.length));
    File_Seek(HelpState.helpFile, 0);
    MenuPart = Part_Begin(HelpState.bom);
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

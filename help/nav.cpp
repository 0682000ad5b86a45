// The viewer's front end: the recursive menu walk, the screens it pages through,
// and the direct display of one named screen.
#include "help/findui.h"
#include "help/help.h"

#include "base/fatal.h"
#include "base/match.h"
#include "base/path.h"
#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "help/cascade.h"
#include "help/chain.h"
#include "help/goto.h"
#include "help/infohelp.h"
#include "help/links.h"
#include "help/marks.h"
#include "help/reading.h"
#include "help/scan.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/winlist.h"
#include "ui/menu.h"
#include "ui/msg.h"
#include "ui/pager.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* NotInitialised = "Internal Help Error:  Help has not been initialized.";
constexpr const char* PathTooLong =
    "Internal Help Error: The help file's path is longer than %d characters: %s";

// MESSAGES 56: %s the help file's path.
constexpr int FileChangedText = 56;
constexpr const char* FileChangedEnglish =
    "The help file \"%s\" has changed since it was read; it is read again.";

// " " + name + " ", the name (shown text) cut to the columns the title's
// buffer of 128 bytes held.
std::string Decorate(const std::string& name) { return Cascade_Title(name); }

// Copies a path into one of the path fields; false only for a path longer than
// any the system can open.
bool CopyPath(char (&field)[Help_PathSize], const char* path) {
    size_t len = std::strlen(path);
    if (len >= sizeof field) return false;
    std::memcpy(field, path, len + 1);
    return true;
}

// The info manual the loaded help file was made from, for the references
// into other manuals, which are looked for beside it first.
std::string ManualPath;
// A reference into another manual that the walk unwound to open.
std::string Elsewhere;
// True while a page the walk opened from a menu shows.
bool WalkPage = false;

// The path of the help file along the search list, kept in helpPath; Help_Ok,
// or Help_NoFile (Help_CannotOpen for a manual that cannot be read) after
// telling the user why there is none. An info manual (told by its content) is
// read as the help file made of it.
int Locate(const char* fileName) {
    const char* lookedUp = Path_Find(fileName);
    if (lookedUp == nullptr) {
        Msg_Show(Help_Text(HT_FileNotFound), fileName);
        return Help_NoFile;
    }
    std::string found = lookedUp, made, why;
    HelpState.madeFromInfo = InfoHelp_Prepare(found.c_str(), &made, &why);
    if (HelpState.madeFromInfo) {
        if (made.empty()) {
            Msg_Show(Help_Text(HT_CannotOpen), found.c_str());
            return Help_CannotOpen;
        }
        ManualPath = found;
        found = made;
    }
    if (!CopyPath(HelpState.helpPath, found.c_str())) {
        Msg_Show(PathTooLong, Help_PathSize - 1, found.c_str());
        return Help_NoFile;
    }
    return Help_Ok;
}

// Loads the file unless it is the one already in memory. 0 when the data are
// there; otherwise the result for the caller (the intro closed with Esc is 0).
int EnsureLoaded(const char* name, int* result) {
    if (HelpState.loaded == 1 && std::strcmp(HelpState.loadedPath, name) == 0) return 0;
    if (HelpState.loaded == 1) Help_Free();
    int r = Help_Load(name);
    if (r != Help_Ok) {
        *result = r == Help_IntroEsc ? Help_Ok : r;
        return -1;
    }
    HelpState.loaded = 1;
    // A name that does not fit is kept cut; it then never matches, so the file
    // is loaded afresh next time instead of being taken for another one.
    std::strncpy(HelpState.loadedPath, name, Help_PathSize - 1);
    HelpState.loadedPath[Help_PathSize - 1] = '\0';
    return 0;
}

// The links of the lines Help_ReadScreenLines keeps.
std::vector<HelpLink> ScreenLinks;

// Reads a screen's text from just after its name line, where the full pass
// would read it: up to the keyword line or the end of the file that ends it,
// never by the count the record holds, which a stale index may have got wrong.
// Keeps the first lines the page can hold, as they show, and their links;
// returns the count the full pass would have stored.
int16_t ReadScreenText(HelpScan* scan) {
    int16_t count = 0;
    HelpEvent e;
    while (HelpScan_Next(scan, &e) && e.kind != HelpEventKind::PartEnd) {
        if (e.kind != HelpEventKind::ScreenText) continue;
        if (count < Help_ScreenLineCap) {
            std::string_view shown = HelpScan_Shown(&e);
            for (LinkSpan& l : e.links) ScreenLinks.push_back({count, std::move(l)});
            auto* copy = static_cast<char*>(Plat_Alloc(shown.size() + 1));
            if (copy == nullptr) Fatal_Exit();
            if (!shown.empty()) std::memcpy(copy, shown.data(), shown.size());
            copy[shown.size()] = '\0';
            HelpState.screenLines[count] = copy;
        }
        if (count < INT16_MAX) ++count;
    }
    if (e.kind == HelpEventKind::PartEnd) HelpState.screenUtf8 = e.utf8;
    return count;
}

bool HoldsScreen(const HelpScreen* screen) {
    for (const HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        if (s == screen) return true;
    }
    return false;
}

// A count that differs from the file's came from an index made before an edit
// that kept the file's size and every name line's place. Such an edit may also
// have put a screen inside another's text where the index lists none, so the
// index is not rewritten from these records, which would keep that screen
// hidden: it is dropped, and the next start reads the whole file.
void CorrectCount(HelpScreen* screen, int16_t count) {
    if (screen->lines == count) return;
    screen->lines = count;
    if (HoldsScreen(screen)) Index_Discard(HelpState.helpPath);
}

// The help file on disk is not the one the records describe: rewritten or
// replaced since it was read. A file that is gone leaves the open one as good
// as it was, and nothing to read instead.
bool FileChanged() {
    FileIdentity now;
    if (HelpState.loaded == 0 || HelpState.helpFile == nullptr ||
        !File_IdentityAt(HelpState.helpPath, &now))
        return false;
    return !(now == HelpState.identity);
}

// Says that the file changed and reads it again; false when it no longer loads.
bool Reload() {
    Msg_Show(Help_MessageOr(FileChangedText, FileChangedEnglish),
             static_cast<const char*>(HelpState.helpPath));
    HelpState.reloading = true;
    int r = Help_Load(HelpState.helpPath);
    HelpState.reloading = false;
    if (r != Help_Ok) {
        HelpState.loaded = 0;
        HelpState.loadedPath[0] = '\0';
        return false;
    }
    Marks_FileReadAgain();
    return true;
}

// `utf8` tells how the name shows in the box when there is no such screen.
void ShowNamed(const char* name, bool utf8) {
    HelpScreen* screen = Help_FindScreen(name);
    if (screen != nullptr) {
        Help_ShowScreen(screen);
    } else {
        std::string shown = Text_FromPart(name, utf8);
        Msg_Show(Help_Text(HT_NotFound), shown.c_str(), HelpState.helpPath);
    }
}

// The cascade: every menu of the walk opens one step (a row down and five
// columns right) from where the menu before it opened. Each pass of a level's
// loop takes one step before showing its menu. A level that returns Help_Ok
// leaves the position one step behind the place its parent's menu showed at,
// so the parent's next pass shows it at its own place again: a screen takes
// back one step, the one its parent's next pass takes; a menu left through its
// first item takes back two, its own and the parent's next one. A level that
// unwinds (Esc, or a menu that cannot be drawn) leaves the position alone: the
// walk is ending, or a nested copy of the top menu returns and its parent shows
// one step further on.
constexpr int CascadeRowStep = Cascade_RowStep;
constexpr int CascadeColStep = Cascade_ColStep;
constexpr int CascadeHomeRow = Cascade_HomeRow;
constexpr int CascadeHomeCol = Cascade_HomeCol;

// Where the menu before opened; the walk's own, not the loaded file's.
struct {
    int16_t row = 0;
    int16_t col = 0;
} Cascade;

void Cascade_Home() {
    Cascade.row = CascadeHomeRow;
    Cascade.col = CascadeHomeCol;
}

// Moves the position on by `steps` steps, or back for a negative count.
void Cascade_Move(int steps) {
    Cascade.row = static_cast<int16_t>(Cascade.row + steps * CascadeRowStep);
    Cascade.col = static_cast<int16_t>(Cascade.col + steps * CascadeColStep);
}

// One level of the walk. `windows` counts the save-under windows this level
// has on the pop-up stack: at most two between passes, the bottom one holding
// the screen as it was before the level's menu first appeared, so that popping
// them all when the level ends restores that screen exactly.
struct WalkLevel {
    HelpMenu* menu;
    // What finds the menu again in the records of a file read anew.
    std::string title;
    bool top = false;
    uint32_t generation = 0;
    int selection = 0;
    int windows = 0;
    MenuPlace place{};
    bool shown = false;   // place holds where its menu is on screen
    bool clicked = false; // the next pass chooses `selection` at once, for a click
};

// The levels whose menus are open, the front one last, so that a click on a
// menu further back reaches the level that owns it.
std::vector<WalkLevel*> OpenLevels;
// Set while the levels in front of the clicked menu unwind to it.
WalkLevel* ClickTarget = nullptr;

// The front-most open menu behind the current one whose window holds the cell;
// the item there, or -1 (a frame, or a cell no menu holds).
int ItemBehind(int row, int col, WalkLevel** owner) {
    for (size_t i = OpenLevels.size() - 1; i-- > 0;) {
        const MenuPlace& p = OpenLevels[i]->place;
        if (!OpenLevels[i]->shown) continue;
        if (row < p.row || row >= p.row + p.rows || col < p.col || col >= p.col + p.cols) continue;
        *owner = OpenLevels[i];
        return Menu_ItemAt(p, row, col);
    }
    return -1;
}

bool TakesClick(void*, int row, int col) {
    WalkLevel* owner = nullptr;
    return ItemBehind(row, col, &owner) >= 0;
}

void FindFromMenu(void*) { FindUI_FromMenu(); }

// Shows the level's menu one cascade step on; the item chosen, or Dialog_Esc.
// A click on a menu further back marks that level and gives Dialog_Esc, which
// unwinds the levels in front of it.
int ShowMenu(WalkLevel& level) {
    Cascade_Move(1);
    // The records keep the file's bytes for matching; the menu shows them converted.
    bool utf8 = HelpState.menusUtf8;
    std::string title =
        Decorate(Text_FromPart(level.menu->title != nullptr ? level.menu->title : "", utf8));
    std::vector<std::string> shown;
    std::vector<const char*> items;
    for (int i = 0; i < Help_MenuItems && level.menu->items[i] != nullptr; ++i)
        shown.push_back(Text_FromPart(level.menu->items[i], utf8));
    for (const std::string& item : shown) items.push_back(item.c_str());
    items.push_back(nullptr);
    MenuHooks hooks;
    hooks.find = FindFromMenu;
    hooks.takesClick = TakesClick;
    hooks.key = Reading_MenuKey;
    hooks.chooseInitial = level.clicked;
    hooks.anyScript = utf8;
    level.clicked = false;
    MenuOutcome out = Menu_OpenWith(title.c_str(), items.data(), level.selection, Cascade.row,
                                    Cascade.col, hooks);
    // A refused menu pushes nothing; counting it would pop a parent's window.
    if (out.choice.pushed) ++level.windows;
    if (out.choice.pushed) {
        level.place = out.place;
        level.shown = true;
    }
    if (out.elsewhere) {
        WalkLevel* owner = nullptr;
        int item = ItemBehind(out.clickRow, out.clickCol, &owner);
        owner->selection = item;
        owner->clicked = true;
        ClickTarget = owner;
        level.selection = out.choice.item;
        return Dialog_Esc;
    }
    level.selection = out.choice.item;
    return out.choice.item;
}

// Takes the level's menus off the screen.
void CloseLevel(WalkLevel& level) {
    for (; level.windows > 0; --level.windows) Popup_Pop();
}

// The menu shows again at the same place: only the bottom window is kept.
void KeepBottomWindow(WalkLevel& level) {
    if (level.windows > 1) {
        Popup_Pop();
        --level.windows;
    }
}

// An unwinding level ends the walk at the top menu, and tells its parent to
// unwind as well below it.
int Unwind(WalkLevel& level) {
    CloseLevel(level);
    // On the way to a clicked menu a nested copy of the top menu goes on unwinding.
    if (ClickTarget != nullptr) return Help_Unwind;
    return level.top ? Help_Ok : Help_Unwind;
}

// The clicked level shows its menu again at its own place, its click chosen.
bool TakeClick(WalkLevel& level) {
    if (ClickTarget != &level) return false;
    ClickTarget = nullptr;
    Cascade.row = static_cast<int16_t>(level.place.row);
    Cascade.col = static_cast<int16_t>(level.place.col);
    Cascade_Move(-1);
    KeepBottomWindow(level);
    return true;
}

// In a help file made of an info manual a node's menu names the node itself
// for the node's text.
bool OwnScreen(const HelpMenu* menu, int item) {
    return HelpState.madeFromInfo && menu->title != nullptr &&
           std::strcmp(menu->items[item], menu->title) == 0;
}

// A manual's menus are a tree the reader climbs back up with Esc; a help
// file's Esc leaves the walk from any depth.
bool ClimbsOnEsc(const WalkLevel& level) {
    return HelpState.madeFromInfo && !level.top && ClickTarget == nullptr;
}

// After the help file was read anew the level's menu is the one of its title
// in the new records, the bar on the same item where it still has one; false
// when there is no such menu, or no records at all.
bool FindAgain(WalkLevel& level) {
    if (level.generation == HelpState.generation) return true;
    level.generation = HelpState.generation;
    if (HelpState.loaded == 0) return false;
    level.menu = level.top ? HelpState.menuHead : Help_FindMenu(level.title.c_str());
    if (level.menu == nullptr) return false;
    int items = 0;
    while (items < Help_MenuItems && level.menu->items[items] != nullptr) ++items;
    if (level.selection >= items) level.selection = items > 0 ? items - 1 : 0;
    if (level.selection < 0) level.selection = 0;
    return true;
}

// The level's menu is gone with the file it came from: the walk ends where
// nothing was loaded again, and otherwise goes back to the parent as the
// first item would.
int LevelGone(WalkLevel& level) {
    CloseLevel(level);
    if (HelpState.loaded == 0) return level.top ? Help_Ok : Help_Unwind;
    // At the top of the level's loop the position is one step behind its
    // menu's place, where the first item leaves it too.
    Cascade_Move(-1);
    return Help_Ok;
}

int LevelLoop(WalkLevel& level) {
    for (;;) {
        if (!FindAgain(level)) return LevelGone(level);
        int item = ShowMenu(level);
        // A search or a page opened from the menu may have read the file
        // anew: an item chosen was chosen in a menu that is gone. Leaving it
        // needs no records.
        if (level.generation != HelpState.generation && item != Dialog_Esc) {
            KeepBottomWindow(level);
            Cascade_Move(-1); // the menu shows again at its own place
            continue;
        }
        if (item == Dialog_Esc) {
            if (TakeClick(level)) continue;
            // In a manual Esc climbs one level, as the first item does.
            if (!ClimbsOnEsc(level)) return Unwind(level);
            item = 0;
        }
        if (item == 0) {
            CloseLevel(level);
            Cascade_Move(-2);
            return Help_Ok;
        }
        if (Help_Walk(level.menu->items[item], OwnScreen(level.menu, item) ? -1 : 1) != Help_Ok) {
            if (TakeClick(level)) continue;
            return Unwind(level);
        }
        KeepBottomWindow(level);
    }
}

// The way --resume takes to the last screen: the item each level of the walk
// chooses at once, top first, and how many levels have taken theirs.
std::vector<int> ResumeItems;
size_t ResumeTaken = 0;

// The level at the depth the way has reached opens its item as a click
// would; a level anywhere else means the walk left the way, which then ends.
void TakeResumeStep(WalkLevel& level) {
    if (ResumeItems.empty()) return;
    if (OpenLevels.size() != ResumeTaken + 1) {
        ResumeItems.clear();
        return;
    }
    level.selection = ResumeItems[ResumeTaken++];
    level.clicked = true;
    if (ResumeTaken == ResumeItems.size()) ResumeItems.clear();
}

// The menus that lead to the last screen open one after another, and its page
// opens where it was left; a screen no menu leads to opens before the top menu.
void PlanResume() {
    ResumeItems.clear();
    ResumeTaken = 0;
    const MarkPlace* last = Marks_Last();
    HelpScreen* screen = last != nullptr ? Help_FindScreen(last->screen.c_str()) : nullptr;
    if (screen == nullptr) return;
    std::vector<MenuStep> way = Goto_PathTo(screen);
    if (way.empty()) {
        Help_ShowScreen(screen);
        return;
    }
    for (const MenuStep& step : way) ResumeItems.push_back(step.item);
}

// Keeps the level listed while its loop runs, also when the loop is left by
// an exception, so no later click reaches a level that is gone and no later
// walk takes a way to --resume's screen that it did not plan.
struct OpenLevel {
    explicit OpenLevel(WalkLevel* level) { OpenLevels.push_back(level); }
    ~OpenLevel() {
        OpenLevels.pop_back();
        if (!OpenLevels.empty()) return;
        ClickTarget = nullptr;
        ResumeItems.clear();
    }
    OpenLevel(const OpenLevel&) = delete;
    OpenLevel& operator=(const OpenLevel&) = delete;
};

// The menu loop of one walk level, until the level ends.
int MenuLoop(HelpMenu* menu) {
    WalkLevel level{};
    level.menu = menu;
    level.title = menu->title != nullptr ? menu->title : "";
    level.top = menu == HelpState.menuHead;
    level.generation = HelpState.generation;
    OpenLevel listed(&level);
    TakeResumeStep(level);
    return LevelLoop(level);
}

} // namespace

namespace {

// The manual of a reference, beside the manual it was met in, else along the
// info directories.
std::string ManualFor(const std::string& manual, const std::string& from) {
    size_t slash = from.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : from.substr(0, slash + 1);
    for (const char* suffix : {".info", ".info.gz", "", ".gz"}) {
        std::string path = dir + manual + suffix;
        if (!dir.empty() && manual.find('/') == std::string::npos && Plat_Exists(path.c_str()) &&
            path != from)
            return path;
    }
    return Info_Locate(manual.c_str());
}

int WalkElsewhere(const std::string& from) {
    std::string manual, node;
    Info_SplitRef(Elsewhere, &manual, &node);
    Elsewhere.clear();
    std::string path = ManualFor(manual, from);
    if (path.empty()) {
        Msg_Show(Help_Text(HT_FileNotFound), manual.c_str());
        return Help_Ok;
    }
    int r = Locate(path.c_str());
    if (r != Help_Ok) return Help_Ok;
    int result = Help_Ok;
    if (EnsureLoaded(HelpState.helpPath, &result) != 0) return Help_Ok;
    Cascade_Home();
    HelpMenu* menu = Help_FindMenu(node.c_str());
    bool page = menu == nullptr && Help_FindScreen(node.c_str()) != nullptr;
    if (menu == HelpState.menuHead || (menu == nullptr && !page))
        return MenuLoop(HelpState.menuHead);
    // The node's own menu or page, as its parent's item would open it.
    return Help_Walk(node.c_str(), 1);
}

} // namespace

int Help_Run(const char* fileName, int startFlag) {
    if (initialized == 0) {
        Msg_Show(NotInitialised);
        return Help_NotInitialised;
    }
    Elsewhere.clear();
    int r = Locate(fileName);
    if (r != Help_Ok) return r;
    r = Help_Walk(HelpState.helpPath, startFlag);
    std::string home = ManualPath;
    while (r == Help_Ok && !Elsewhere.empty()) {
        r = WalkElsewhere(home);
        // Leaving the other manual comes back to this one's top menu.
        if (r == Help_Ok && Locate(home.c_str()) == Help_Ok)
            r = Help_Walk(HelpState.helpPath, startFlag);
    }
    return r;
}

namespace {

// Finds and loads the help file for a run that shows one thing of it:
// Help_Ok when the records are there, else the result for the caller. Loaded
// and remembered as the walk does it, so a second call neither reads the file
// over the records already held nor shows a screen of another file.
int LoadForOne(const char* fileName, int* result) {
    if (initialized == 0) {
        Msg_Show(NotInitialised);
        *result = Help_NotInitialised;
        return -1;
    }
    *result = Locate(fileName);
    if (*result != Help_Ok) return -1;
    return EnsureLoaded(HelpState.helpPath, result);
}

} // namespace

int Help_RunTopic(const char* screenName, const char* fileName) {
    int result = Help_Ok;
    if (LoadForOne(fileName, &result) != 0) return result;
    FindUI_ShowLoose(screenName);
    return Help_Ok;
}

int Help_RunFind(const char* text, const char* fileName) {
    int result = Help_Ok;
    if (LoadForOne(fileName, &result) != 0) return result;
    FindUI_Results(text);
    return Help_Ok;
}

int Help_Walk(const char* name, int nesting) {
    HelpMenu* menu = nullptr;
    if (nesting > 0 && HelpState.madeFromInfo && InfoHelp_IsElsewhere(name) &&
        Help_FindMenu(name) == nullptr) {
        // Every level closes; Help_Run then opens that manual.
        Elsewhere = name;
        return Help_Unwind;
    }
    if (nesting == 0) {
        int result = Help_Ok;
        if (EnsureLoaded(name, &result) != 0) return result;
        menu = HelpState.menuHead;
        Cascade_Home();
        if (Marks_TakeResume()) PlanResume();
    } else if (nesting > 0) {
        menu = Help_FindMenu(name);
    }
    if (menu == nullptr) {
        bool outer = WalkPage;
        WalkPage = HelpState.madeFromInfo;
        ShowNamed(name, HelpState.menusUtf8);
        WalkPage = outer;
        Cascade_Move(-1);
        // A link of the page led into another manual.
        return Elsewhere.empty() ? Help_Ok : Help_Unwind;
    }
    return MenuLoop(menu);
}

int Help_ShowScreen(HelpScreen* screen) { return Help_ShowScreenFound(screen, nullptr, 0); }

bool Help_LeaveFor(const char* name) {
    if (!WalkPage || !InfoHelp_IsElsewhere(name) || Help_FindMenu(name) != nullptr) return false;
    Elsewhere = name;
    return true;
}

bool Help_Leaving() { return !Elsewhere.empty(); }

bool Help_NoticeChange() {
    if (!FileChanged()) return false;
    Reload();
    return true;
}

namespace {

enum class PageRead { Read, NoFile, Gone };

// The screen's lines, from a file read anew first when it changed on disk; the
// screen is then found again by its name in the new records.
PageRead ReadPage(HelpScreen** screen) {
    // The name is kept apart: a file read anew replaces the records.
    const std::string name = (*screen)->name;
    bool again = Help_NoticeChange();
    for (int tries = 0;; ++tries) {
        if (again) {
            if (HelpState.loaded == 0) return PageRead::NoFile;
            *screen = Help_FindScreen(name.c_str());
            if (*screen == nullptr) {
                ShowNamed(name.c_str(), HelpState.menusUtf8);
                return PageRead::Gone;
            }
        }
        // The name line not where it was recorded: the file changed in a way
        // its identity did not show; it is read anew once.
        if (Help_ReadScreenLines(*screen) || tries > 0) return PageRead::Read;
        Help_FreeScreenLines(*screen);
        if (HelpState.loaded == 0 || !Reload()) return PageRead::NoFile;
        again = true;
    }
}

} // namespace

HelpScreen* Help_PrepareScreen(HelpScreen* screen, int* result) {
    PageRead read = ReadPage(&screen);
    *result = read == PageRead::NoFile ? 1 : 0;
    return read == PageRead::Read ? screen : nullptr;
}

int Help_ShowScreenFound(HelpScreen* screen, const FindPattern* pattern, int line) {
    bool found = pattern != nullptr && !Find_IsEmpty(*pattern);
    Reading r = Reading_Begin(screen, found ? pattern : nullptr, line < 0 ? 0 : line, -1);
    return Chain_Show(r) == Dialog_Ok ? 0 : 1;
}

int Help_ShowScreenAt(HelpScreen* screen, int top) {
    return Chain_Show(Reading_Begin(screen, nullptr, 0, top < 0 ? 0 : top)) == Dialog_Ok ? 0 : 1;
}

bool Help_ReadScreenLines(HelpScreen* screen) {
    for (char*& line : HelpState.screenLines) line = nullptr;
    ScreenLinks.clear();
    TextFile* f = HelpState.helpFile;
    HelpState.screenUtf8 = HelpState.bom;
    if (f == nullptr) return false;
    HelpScan scan;
    HelpScan_BeginScreen(&scan, f, screen->offset, HelpState.bom, HelpState.links);
    HelpEvent name;
    if (!HelpScan_Next(&scan, &name) || name.kind != HelpEventKind::ScreenName ||
        name.raw != std::string_view(screen->name))
        return false;
    HelpState.screenUtf8 = name.utf8;
    CorrectCount(screen, ReadScreenText(&scan));
    return true;
}

const std::vector<HelpLink>& Help_ScreenLinks() { return ScreenLinks; }

void Help_FreeScreenLines(HelpScreen*) {
    // Every held copy goes, also those of a screen cut short by the end of the file.
    for (int i = 0; i < Help_ScreenLineCap; ++i) Str_Free(HelpState.screenLines[i]);
}

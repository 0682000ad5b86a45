// The viewer's front end: the recursive menu walk, the screens it pages through,
// and the direct display of one named screen.
#include "base/str.h"
#include "base/fatal.h"
#include "help/help.h"

#include "platform/platform.h"
#include "screen/video.h"
#include "screen/winlist.h"
#include "base/path.h"
#include "ui/menu.h"
#include "ui/msg.h"
#include "ui/pager.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* NotInitialised = "Internal Help Error:  Help has not been initialized.";
constexpr const char* PathTooLong =
    "Internal Help Error: The help file's path is longer than %d characters: %s";

constexpr int TitleSize = 128;
// A line read from the help file holds 254 characters with its line end, as
// the loader reads them, so line counts agree with the loader's.
constexpr int ReadSize = Help_LineSize - 1;

// " " + name + " ", the name cut so the decoration always fits the buffer.
void Help_Decorate(const char* name, char (&out)[TitleSize]) {
    const size_t room = TitleSize - 3;
    size_t len = name == nullptr ? 0 : std::strlen(name);
    if (len > room) len = room;
    out[0] = ' ';
    if (len > 0) std::memcpy(out + 1, name, len);
    out[len + 1] = ' ';
    out[len + 2] = '\0';
}

// Copies a path into one of the path fields; false only for a path longer than
// any the system can open.
bool Help_CopyPath(char (&field)[Help_PathSize], const char* path) {
    size_t len = std::strlen(path);
    if (len >= sizeof field) return false;
    std::memcpy(field, path, len + 1);
    return true;
}

// The path of the help file along the search list, kept in helpPath; 0, or -3
// after telling the user why there is none.
int Help_Locate(const char* fileName) {
    const char* found = Path_Find(fileName);
    if (found == nullptr) {
        Msg_Show(Help_Text(HT_FileNotFound), fileName);
        return -3;
    }
    if (!Help_CopyPath(HelpState.helpPath, found)) {
        Msg_Show(PathTooLong, Help_PathSize - 1, found);
        return -3;
    }
    return 0;
}

// Loads the file unless it is the one already in memory. 0 when the data are
// there; otherwise the result for the caller (the intro closed with Esc is 0).
int Help_EnsureLoaded(const char* name, int* result) {
    if (HelpState.loaded == 1 && std::strcmp(HelpState.loadedPath, name) == 0) return 0;
    if (HelpState.loaded == 1) Help_Free();
    int r = Help_Load(name);
    if (r != 0) {
        *result = r == 1 ? 0 : r;
        return -1;
    }
    HelpState.loaded = 1;
    // A name that does not fit is kept cut; it then never matches, so the file
    // is loaded afresh next time instead of being taken for another one.
    std::strncpy(HelpState.loadedPath, name, Help_PathSize - 1);
    HelpState.loadedPath[Help_PathSize - 1] = '\0';
    return 0;
}

// Reads a screen's text from just after its name line, where the full pass
// would read it: up to the keyword line or the end of the file that ends it,
// never by the count the record holds, which a stale index may have got wrong.
// Keeps the first lines the page can hold; returns the count the full pass
// would have stored.
int16_t Help_ReadScreenText(TextFile* f) {
    FileLine line{};
    int16_t count = 0;
    while (count < INT16_MAX && File_ReadLineIn(f, ReadSize, &line)) {
        if (Help_EndsScreenText(line.text, line.length)) break;
        if (count < Help_ScreenLineCap) {
            auto* copy = static_cast<char*>(Plat_Alloc(line.length + 1));
            if (copy == nullptr) Fatal_Exit();
            if (line.length > 0) std::memcpy(copy, line.text, line.length);
            copy[line.length] = '\0';
            HelpState.screenLines[count] = copy;
        }
        ++count;
    }
    return count;
}

bool Help_HoldsScreen(const HelpScreen* screen) {
    for (const HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        if (s == screen) return true;
    }
    return false;
}

// A count that differs from the file's came from an index made before an edit
// that kept the file's size and every name line's place. The index is written
// again at once with the count put right, so no later start trusts it.
void Help_CorrectCount(HelpScreen* screen, int16_t count) {
    if (screen->lines == count) return;
    screen->lines = count;
    if (!Help_HoldsScreen(screen)) return;
    Index_Write(HelpState.menuHead, HelpState.screenHead, File_Size(HelpState.helpFile),
                HelpState.helpPath);
}

void Help_ShowNamed(const char* name) {
    HelpScreen* screen = Help_FindScreen(name);
    if (screen != nullptr) {
        Help_ShowScreen(screen);
    } else {
        Msg_Show(Help_Text(HT_NotFound), name, HelpState.helpPath);
    }
}

void Help_PopLevel(int count) {
    for (int i = 0; i < count; ++i) Popup_Pop();
}

// The menu loop of one walk level, until the level ends.
int Help_MenuLoop(HelpMenu* menu) {
    int selection = 0;
    int count = 0;
    for (;;) {
        HelpState.cascadeRow = static_cast<int16_t>(HelpState.cascadeRow + 1);
        HelpState.cascadeCol = static_cast<int16_t>(HelpState.cascadeCol + 5);
        char title[TitleSize];
        Help_Decorate(menu->title, title);
        const WinLink* before = PopupStack;
        selection = Menu_Popup(title, menu->items, selection, HelpState.cascadeRow,
                               HelpState.cascadeCol);
        // A refused menu pushes nothing; counting it would pop a parent's window.
        if (PopupStack != before) ++count;
        if (selection == -1) {
            Help_PopLevel(count);
            return menu == HelpState.menuHead ? 0 : -1;
        }
        if (selection == 0) {
            Help_PopLevel(count);
            HelpState.cascadeRow = static_cast<int16_t>(HelpState.cascadeRow - 2);
            HelpState.cascadeCol = static_cast<int16_t>(HelpState.cascadeCol - 10);
            return 0;
        }
        if (Help_Walk(menu->items[selection], 1) != 0) {
            Help_PopLevel(count);
            return menu == HelpState.menuHead ? 0 : -1;
        }
        if (count > 1) {
            Popup_Pop();
            --count;
        }
    }
}

} // namespace

int Help_Run(const char* fileName, int startFlag) {
    if (initialized == 0) {
        Msg_Show(NotInitialised);
        return -7;
    }
    int r = Help_Locate(fileName);
    if (r != 0) return r;
    return Help_Walk(HelpState.helpPath, startFlag);
}

int Help_RunTopic(const char* screenName, const char* fileName) {
    if (initialized == 0) {
        Msg_Show(NotInitialised);
        return -7;
    }
    int r = Help_Locate(fileName);
    if (r != 0) return r;
    // Loaded and remembered as the walk does it, so a second call neither reads
    // the file over the records already held nor shows a screen of another file.
    int result = 0;
    if (Help_EnsureLoaded(HelpState.helpPath, &result) != 0) return result;
    Help_ShowNamed(screenName);
    return 0;
}

int Help_Walk(const char* name, int nesting) {
    HelpMenu* menu = nullptr;
    if (nesting == 0) {
        int result = 0;
        if (Help_EnsureLoaded(name, &result) != 0) return result;
        menu = HelpState.menuHead;
        HelpState.cascadeRow = 5;
        HelpState.cascadeCol = 5;
    } else {
        menu = Help_FindMenu(name);
    }
    if (menu == nullptr) {
        Help_ShowNamed(name);
        HelpState.cascadeRow = static_cast<int16_t>(HelpState.cascadeRow - 1);
        HelpState.cascadeCol = static_cast<int16_t>(HelpState.cascadeCol - 5);
        return 0;
    }
    return Help_MenuLoop(menu);
}

int Help_ShowScreen(HelpScreen* screen) {
    Help_ReadScreenLines(screen);
    char title[TitleSize];
    Help_Decorate(screen->name, title);
    int r = Pager_Show(title, HelpState.screenLines, HelpState.lastLine, VideoState.rows,
                       VideoState.cols);
    Help_FreeScreenLines(screen);
    return r == 0 ? 0 : 1;
}

void Help_ReadScreenLines(HelpScreen* screen) {
    for (char*& line : HelpState.screenLines) line = nullptr;
    TextFile* f = HelpState.helpFile;
    FileLine name{};
    if (f == nullptr || !File_Seek(f, screen->offset) || !File_ReadLineIn(f, ReadSize, &name)) return;
    Help_CorrectCount(screen, Help_ReadScreenText(f));
}

void Help_FreeScreenLines(HelpScreen*) {
    // Every held copy goes, also those of a screen cut short by the end of the file.
    for (int i = 0; i < Help_ScreenLineCap; ++i) {
        Plat_Free(HelpState.screenLines[i]);
        HelpState.screenLines[i] = nullptr;
    }
}

// The loaded help file's records and the look-ups the navigation makes in them.
#include "help/help.h"

#include "base/str.h"

#include "platform/platform.h"

#include <new>
#include <string_view>
#include <unordered_map>

HelpRecord HelpState;

namespace {

// A name index over one list, kept in step lazily: it remembers the head it was
// built for and the last record it took in, so appends cost nothing until the
// next look-up and a look-up after them takes in only the new records. The first
// record of a name wins, as a walk of the list in file order would find it.
template <class Record> struct NameIndex {
    std::unordered_map<std::string_view, Record*> byName;
    const Record* head = nullptr;
    Record* last = nullptr;

    void Clear() {
        byName.clear();
        head = nullptr;
        last = nullptr;
    }

    template <class NameOf> Record* Find(Record* listHead, const char* name, NameOf nameOf) {
        if (name == nullptr) return nullptr;
        if (listHead != head) {
            Clear();
            head = listHead;
        }
        for (Record* r = last != nullptr ? last->next : listHead; r != nullptr; r = r->next) {
            Plat_ServicePoint();
            if (nameOf(r) != nullptr) byName.try_emplace(std::string_view(nameOf(r)), r);
            last = r;
        }
        auto hit = byName.find(std::string_view(name));
        return hit == byName.end() ? nullptr : hit->second;
    }
};

NameIndex<HelpMenu> MenuNames;
NameIndex<HelpScreen> ScreenNames;

void FreeMenus(HelpMenu* head) {
    while (head != nullptr) {
        HelpMenu* next = head->next;
        Plat_Free(head->title);
        for (int i = 0; i < Help_MenuItems && head->items[i] != nullptr; ++i) Plat_Free(head->items[i]);
        Plat_Free(head);
        head = next;
    }
}

} // namespace

void Help_AppendMenu(HelpMenu* menu) {
    menu->next = nullptr;
    if (HelpState.menuTail == nullptr) {
        HelpState.menuHead = menu;
    } else {
        HelpState.menuTail->next = menu;
    }
    HelpState.menuTail = menu;
}

void Help_AppendScreen(HelpScreen* screen) {
    screen->next = nullptr;
    if (HelpState.screenTail == nullptr) {
        HelpState.screenHead = screen;
    } else {
        HelpState.screenTail->next = screen;
    }
    HelpState.screenTail = screen;
}

void Help_AdoptScreens(HelpScreen* head) {
    HelpState.screenHead = head;
    HelpState.screenTail = head;
    while (HelpState.screenTail != nullptr && HelpState.screenTail->next != nullptr) {
        HelpState.screenTail = HelpState.screenTail->next;
    }
}

HelpScreen* Help_NewScreen(char* name) {
    void* block = Plat_Alloc(sizeof(HelpScreen));
    if (block == nullptr) return nullptr;
    return new (block) HelpScreen{name, 0, 0, 0, nullptr};
}

void Help_FreeScreens(HelpScreen* head) {
    while (head != nullptr) {
        HelpScreen* next = head->next;
        Plat_Free(head->name);
        Plat_Free(head);
        head = next;
    }
}

void Help_Release() {
    MenuNames.Clear();
    ScreenNames.Clear();
    FreeMenus(HelpState.menuHead);
    HelpState.menuHead = HelpState.menuTail = nullptr;
    Help_FreeScreens(HelpState.screenHead);
    HelpState.screenHead = HelpState.screenTail = nullptr;
    Str_Free(HelpState.loadMessage);
    Str_Free(HelpState.lastLine);
    Str_Free(HelpState.introTitle);
    for (char*& line : HelpState.introLines) Str_Free(line);
    File_Close(HelpState.helpFile);
    HelpState.helpFile = nullptr;
}

int Help_Free() {
    if (HelpState.loaded == 0) return -1;
    Help_Release();
    HelpState.loaded = 0;
    return 0;
}

HelpMenu* Help_FindMenu(const char* name) {
    return MenuNames.Find(HelpState.menuHead, name, [](const HelpMenu* m) { return m->title; });
}

HelpScreen* Help_FindScreen(const char* name) {
    return ScreenNames.Find(HelpState.screenHead, name, [](const HelpScreen* s) { return s->name; });
}

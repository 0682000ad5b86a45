// The loader's results do not depend on the index. A help file is loaded by
// the full pass, which writes its index, and loaded again through that index;
// the two loads must give the same result, menus, screens, screen texts and
// messages, except for what only one way of loading can say (the full pass
// warns about wide lines, misplaced menus and lost name lines; the index
// reports orphans, or why it was refused).
//
// With a second file after a line "@@STALE@@", the index of the first file is
// left beside the second one, as after an edit, and the load through it is
// compared with a full pass over the second file.
#include "help/help.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Outcome {
    int result = 0;
    bool adopted = false;
    std::string menus;
    std::string screens;                       // name, offset and count of each record
    std::string texts;                         // the lines each record shows
    std::map<std::string, std::string> textAt; // the same, by name and offset
    std::vector<std::string> shared;           // messages both ways of loading give
    std::vector<std::string> fullPassOnly;
    std::vector<std::string> indexOnly;
};

// Slot numbers of the tags Fuzz_StartViewer put in front of the help texts.
int SlotOf(const std::string& message) {
    if (message.rfind("[h", 0) != 0) return 0;
    return std::atoi(message.c_str() + 2);
}

void SortMessages(const std::string& console, Outcome* o) {
    size_t start = 0;
    while (start < console.size()) {
        size_t end = console.find('\n', start);
        if (end == std::string::npos) end = console.size();
        std::string m = console.substr(start, end - start);
        start = end + 1;
        switch (SlotOf(m)) {
        case HT_NameLineLost:
        case HT_MenuAmongScreens:
        case HT_LineTooWide: o->fullPassOnly.push_back(m); break;
        case HT_SharedOrphan:
        case HT_Orphan:
        case HT_IndexMenuMissing:
        case HT_IndexItemUnknown:
        case HT_IndexMenuExtra: o->indexOnly.push_back(m); break;
        default: o->shared.push_back(m); break;
        }
    }
}

ino_t IndexInode(const std::string& index) {
    struct stat st {};
    return stat(index.c_str(), &st) == 0 ? st.st_ino : 0;
}

void Record(Outcome* o) {
    for (HelpMenu* m = HelpState.menuHead; m != nullptr; m = m->next) {
        o->menus += m->title;
        o->menus += '\x01';
        for (int i = 0; i < Help_MenuItems && m->items[i] != nullptr; ++i) {
            o->menus += m->items[i];
            o->menus += '\x02';
        }
        o->menus += '\n';
    }
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        // Reading a page puts a stale count right, so the count is taken after it.
        Help_ReadScreenLines(s);
        o->screens += std::string(s->name) + '\x01' + std::to_string(s->offset) + '\x01' +
                      std::to_string(s->lines) + '\n';
        std::string text;
        for (int i = 0; i < Help_ScreenLineCap && HelpState.screenLines[i] != nullptr; ++i) {
            text += HelpState.screenLines[i];
            text += '\x02';
        }
        o->texts += std::string(s->name) + '\x01' + text + '\n';
        o->textAt.try_emplace(std::string(s->name) + '\x01' + std::to_string(s->offset), text);
        Help_FreeScreenLines(s);
    }
}

// One load with its messages on the console instead of in boxes.
Outcome Load(const std::string& path, const std::string& index) {
    Outcome o;
    Headless::ClearConsole();
    Headless::PushKey(13, 28); // past an intro page
    ino_t before = IndexInode(index);
    std::strncpy(HelpState.helpPath, path.c_str(), sizeof HelpState.helpPath - 1);
    Window* background = VideoState.background;
    VideoState.background = nullptr;
    o.result = Help_Load(HelpState.helpPath);
    VideoState.background = background;
    Fuzz_DrainKeys();
    ino_t after = IndexInode(index);
    o.adopted = o.result == 0 && before != 0 && after == before;
    if (o.result == 0) Record(&o);
    SortMessages(Headless::ConsoleOut(), &o);
    Headless::ClearConsole();
    Help_Release();
    return o;
}

bool HasSlot(const std::vector<std::string>& messages, int slot) {
    for (const std::string& m : messages) {
        if (SlotOf(m) == slot) return true;
    }
    return false;
}

std::string Visible(std::string text) {
    for (char& c : text) {
        if (c == '\x01') c = '|';
        if (c == '\x02') c = '/';
    }
    return text;
}

[[noreturn]] void Differ(const char* what, const std::string& full, const std::string& indexed) {
    std::fprintf(stderr, "fuzz_diff: %s differ\n--- full pass:\n%s\n--- through the index:\n%s\n",
                 what, Visible(full).c_str(), Visible(indexed).c_str());
    std::abort();
}

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

void Compare(const Outcome& full, const Outcome& indexed, bool stale) {
    if (full.result != indexed.result)
        Differ("results", std::to_string(full.result), std::to_string(indexed.result));
    if (full.menus != indexed.menus) Differ("menus", full.menus, indexed.menus);
    if (full.shared != indexed.shared) Differ("messages", Join(full.shared), Join(indexed.shared));
    if (!indexed.adopted) {
        // Refused: the second load made the full pass too, and said why first.
        if (full.fullPassOnly != indexed.fullPassOnly)
            Differ("warnings", Join(full.fullPassOnly), Join(indexed.fullPassOnly));
        if (full.screens != indexed.screens) Differ("screens", full.screens, indexed.screens);
        if (full.texts != indexed.texts) Differ("screen texts", full.texts, indexed.texts);
        // An index the full pass has just written from these very menus names
        // each of them.
        bool fresh = !stale;
        if (fresh && HasSlot(indexed.indexOnly, HT_IndexMenuMissing))
            Differ("menu checks (a fresh index lacks a menu)", full.menus, Join(indexed.indexOnly));
        if (fresh && HasSlot(indexed.indexOnly, HT_IndexMenuExtra))
            Differ("menu checks (a fresh index has a menu too many)", full.menus,
                   Join(indexed.indexOnly));
        return;
    }
    if (full.screens != indexed.screens) Differ("screens", full.screens, indexed.screens);
    if (full.texts != indexed.texts) Differ("screen texts", full.texts, indexed.texts);
}

// Every page shown through a stale index holds what the full pass finds at the
// same name line. An index is adopted only when its records tile the screen
// part as the full pass reads it, so they are the full pass's screens too, their
// counts put right by reading the pages.
void ComparePages(const Outcome& full, const Outcome& indexed) {
    if (full.screens != indexed.screens) Differ("screens", full.screens, indexed.screens);
    if (full.result != indexed.result)
        Differ("results", std::to_string(full.result), std::to_string(indexed.result));
    if (full.menus != indexed.menus) Differ("menus", full.menus, indexed.menus);
    for (const auto& [where, text] : indexed.textAt) {
        auto same = full.textAt.find(where);
        if (same != full.textAt.end() && same->second != text)
            Differ("a page's text", where + "\n" + same->second, where + "\n" + text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Headless::ClearRefreshes();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view second;
    bool stale = false;
    std::string_view first = Fuzz_Split(all, "@@STALE@@", &second, &stale);
    const std::string index = Fuzz_Dir() + "/diff.cks";
    Fuzz_Remove("diff.cks");
    std::string path = Fuzz_WriteText("diff.hlp", first);
    if (!stale) {
        Outcome full = Load(path, index);
        Outcome indexed = Load(path, index);
        Compare(full, indexed, false);
        return 0;
    }
    // The first file's index beside the second file. An edit that keeps the
    // size, the screens and their places is adopted; then no page may show
    // other text than the full pass finds, and a page whose count proved wrong
    // drops the index, so the start after it is the full pass.
    Load(path, index);
    Fuzz_WriteText("diff.hlp", second);
    Outcome indexed = Load(path, index);
    bool dropped = IndexInode(index) == 0;
    Outcome after = Load(path, index);
    Fuzz_Remove("diff.cks");
    Outcome fresh = Load(path, index);
    if (!indexed.adopted) {
        Compare(fresh, indexed, true);
    } else {
        ComparePages(fresh, indexed);
        if (dropped) Compare(fresh, after, true);
    }
    return 0;
}

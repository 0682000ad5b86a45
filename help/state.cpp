// The loaded help file's records, the blocks they are cut from, and the name
// tables the look-ups use.
#include "help/help.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"

#include "platform/platform.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

HelpRecord HelpState;

namespace {

// Long loops over the records let a pending signal act this often.
constexpr uint32_t ServiceEvery = 1024;

void* TakeOrDie(size_t bytes) {
    void* block = Plat_Alloc(bytes);
    if (block == nullptr) Fatal_Exit();
    return block;
}

// ---- Blocks of text ------------------------------------------------------------

constexpr size_t TextBlockBytes = 1 << 16;

struct TextBlock {
    TextBlock* older;
};

struct TextArena {
    TextBlock* newest = nullptr;
    char* next = nullptr;
    size_t left = 0;
};

char* Arena_Copy(TextArena& a, const char* text, size_t length) {
    size_t need = length + 1;
    if (need > a.left) {
        // A text larger than a block gets a block of its own.
        size_t room =
            need > TextBlockBytes - sizeof(TextBlock) ? need : TextBlockBytes - sizeof(TextBlock);
        auto* block = static_cast<TextBlock*>(TakeOrDie(sizeof(TextBlock) + room));
        block->older = a.newest;
        a.newest = block;
        a.next = reinterpret_cast<char*>(block + 1);
        a.left = room;
    }
    char* copy = a.next;
    if (length > 0) std::memcpy(copy, text, length);
    copy[length] = '\0';
    a.next += need;
    a.left -= need;
    return copy;
}

void Arena_Release(TextArena& a) {
    while (a.newest != nullptr) {
        TextBlock* older = a.newest->older;
        Plat_Free(a.newest);
        a.newest = older;
    }
    a = TextArena{};
}

// ---- Name tables ---------------------------------------------------------------

uint32_t HashName(const char* s, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        uint64_t w = 0;
        std::memcpy(&w, s, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        s += 8;
        n -= 8;
    }
    uint64_t w = 0;
    if (n > 0) std::memcpy(&w, s, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h >> 32);
}

// The first record of each name, as a walk of the records in order finds it,
// in one flat block of 32-bit slots: the record's number plus one (0: empty) in
// the low `numberBits`, then a flag for a name that more records bear, then as
// many bits of the name's hash as are left, so that a probe seldom has to look
// at a name that is not the one sought. Open addressing with linear probing at
// a load of at most four fifths.
constexpr uint32_t MaxNumberBits = 28;

struct NameTable {
    uint32_t* slots = nullptr;
    uint32_t capacity = 0;
    uint32_t numberBits = 0;
    uint32_t covered = 0; // the records taken in so far
};

uint32_t HomeOf(uint32_t hash, uint32_t capacity) {
    return static_cast<uint32_t>((static_cast<uint64_t>(hash) * capacity) >> 32);
}

uint32_t NumberMaskOf(const NameTable& t) { return (1u << t.numberBits) - 1; }
uint32_t SharedBitOf(const NameTable& t) { return 1u << t.numberBits; }
uint32_t TagOf(const NameTable& t, uint32_t hash) {
    uint32_t tagBits = 31 - t.numberBits;
    return (hash & ((1u << tagBits) - 1)) << (t.numberBits + 1);
}
uint32_t SlotTag(const NameTable& t, uint32_t slot) {
    return slot & ~(NumberMaskOf(t) | SharedBitOf(t));
}
uint32_t SlotNumber(const NameTable& t, uint32_t slot) { return (slot & NumberMaskOf(t)) - 1; }

void Table_Release(NameTable& t) {
    Plat_Free(t.slots);
    t = NameTable{};
}

// Room for `records` names. A table too small is made again from the names,
// twice as large at least, so one that grows record by record stays linear.
void Table_Reserve(NameTable& t, uint32_t records) {
    uint64_t want = static_cast<uint64_t>(records) + records / 4 + 16;
    if (t.capacity >= want - want / 8) return;
    if (t.capacity > 0 && want < 2ull * t.capacity) want = 2ull * t.capacity;
    uint32_t bits = 1;
    while ((1ull << bits) <= want) ++bits;
    if (bits > MaxNumberBits) Fatal_Exit();
    Table_Release(t);
    auto capacity = static_cast<uint32_t>(want);
    t.slots = static_cast<uint32_t*>(TakeOrDie(capacity * sizeof(uint32_t)));
    std::memset(t.slots, 0, capacity * sizeof(uint32_t));
    t.capacity = capacity;
    t.numberBits = bits;
}

void Table_Prefetch(const NameTable& t, uint32_t hash) {
    if (t.capacity > 0) __builtin_prefetch(&t.slots[HomeOf(hash, t.capacity)]);
}

// The slot of the first record bearing the name, or null.
template <class NameOf>
uint32_t* Table_Find(const NameTable& t, const char* name, size_t length, NameOf nameOf) {
    if (t.capacity == 0) return nullptr;
    uint32_t hash = HashName(name, length);
    uint32_t tag = TagOf(t, hash);
    uint32_t at = HomeOf(hash, t.capacity);
    for (;;) {
        uint32_t slot = t.slots[at];
        if (slot == 0) return nullptr;
        if (SlotTag(t, slot) == tag) {
            const char* other = nameOf(SlotNumber(t, slot));
            if (std::strncmp(other, name, length) == 0 && other[length] == '\0')
                return &t.slots[at];
        }
        at = at + 1 == t.capacity ? 0 : at + 1;
    }
}

// Takes in the records from `covered` up to `count`. The slots of a batch of
// names are fetched ahead, as a large table's slots are seldom in the cache.
template <class NameOf, class OnRepeat>
void Table_CatchUp(NameTable& t, uint32_t count, NameOf nameOf, OnRepeat onRepeat) {
    if (t.covered >= count) return;
    uint32_t before = t.capacity;
    Table_Reserve(t, count);
    if (t.capacity != before) t.covered = 0;
    constexpr uint32_t Batch = 16;
    uint32_t hashes[Batch];
    for (uint32_t n = t.covered; n < count; ++n) {
        if (n % ServiceEvery == 0) Plat_ServicePoint();
        if ((n - t.covered) % Batch == 0) {
            for (uint32_t k = 0; k < Batch && n + k < count; ++k) {
                const char* ahead = nameOf(n + k);
                hashes[k] = HashName(ahead, std::strlen(ahead));
                Table_Prefetch(t, hashes[k]);
            }
        }
        const char* name = nameOf(n);
        uint32_t hash = hashes[(n - t.covered) % Batch];
        uint32_t tag = TagOf(t, hash);
        uint32_t at = HomeOf(hash, t.capacity);
        for (;;) {
            uint32_t& slot = t.slots[at];
            if (slot == 0) {
                slot = tag | (n + 1);
                break;
            }
            if (SlotTag(t, slot) == tag && std::strcmp(nameOf(SlotNumber(t, slot)), name) == 0) {
                slot |= SharedBitOf(t);
                onRepeat(n);
                break;
            }
            at = at + 1 == t.capacity ? 0 : at + 1;
        }
    }
    t.covered = count;
}

template <class NameOf> void Table_CatchUp(NameTable& t, uint32_t count, NameOf nameOf) {
    Table_CatchUp(t, count, nameOf, [](uint32_t) {});
}

// ---- Screen records ------------------------------------------------------------

constexpr uint32_t ScreenChunk = 2048;

struct ScreenStore {
    HelpScreen** chunks = nullptr;
    uint32_t chunkCount = 0;
    uint32_t chunkRoom = 0;
    uint32_t count = 0;
    TextArena names;
    NameTable table;
    // A bit for each record that an earlier record's name is borne by too,
    // as far as the table has taken them in.
    uint64_t* repeats = nullptr;
    uint32_t repeatWords = 0;
};

ScreenStore Screens;
uint64_t ScreensVersion = 0;

HelpScreen* ScreenAt(uint32_t n) { return &Screens.chunks[n / ScreenChunk][n % ScreenChunk]; }
const char* ScreenNameAt(uint32_t n) { return ScreenAt(n)->name; }

// The record's number, or -1 for one the store did not make.
int64_t ScreenNumber(const HelpScreen* screen) {
    for (uint32_t c = 0; c < Screens.chunkCount; ++c) {
        const HelpScreen* first = Screens.chunks[c];
        if (screen >= first && screen < first + ScreenChunk) {
            int64_t n = static_cast<int64_t>(c) * ScreenChunk + (screen - first);
            return n < Screens.count ? n : -1;
        }
    }
    return -1;
}

// Where the look-ups of a menu's items try first: the record after the one
// the item before named, as menus mostly name screens in file order.
uint32_t NextGuess = 0;

void Screens_Release() {
    NextGuess = 0;
    for (uint32_t c = 0; c < Screens.chunkCount; ++c) Plat_Free(Screens.chunks[c]);
    Plat_Free(Screens.chunks);
    Arena_Release(Screens.names);
    Table_Release(Screens.table);
    Plat_Free(Screens.repeats);
    Screens = ScreenStore{};
}

// Keeps the first `count` records. Their names stay in their blocks until the
// release; only a list made after the help state's own is ever cut off.
void Screens_Truncate(uint32_t count) {
    if (count == 0) {
        Screens_Release();
        return;
    }
    uint32_t chunks = (count + ScreenChunk - 1) / ScreenChunk;
    for (uint32_t c = chunks; c < Screens.chunkCount; ++c) Plat_Free(Screens.chunks[c]);
    Screens.chunkCount = chunks;
    Screens.count = count;
    ScreenAt(count - 1)->next = nullptr;
    if (Screens.table.covered > count) Table_Release(Screens.table);
    // Records made later under the same numbers are new ones.
    for (uint32_t n = count; n < Screens.repeatWords * 64u; ++n)
        Screens.repeats[n / 64] &= ~(uint64_t{1} << (n % 64));
}

// The screens' name table brought up to every record, with their repeat bits.
void Screens_IndexNames() {
    uint32_t words = (Screens.count + 63) / 64;
    if (words > Screens.repeatWords) {
        uint32_t room = words > 2 * Screens.repeatWords ? words : 2 * Screens.repeatWords;
        auto* bits = static_cast<uint64_t*>(TakeOrDie(room * sizeof(uint64_t)));
        std::memset(bits, 0, room * sizeof(uint64_t));
        if (Screens.repeatWords > 0)
            std::memcpy(bits, Screens.repeats, Screens.repeatWords * sizeof(uint64_t));
        Plat_Free(Screens.repeats);
        Screens.repeats = bits;
        Screens.repeatWords = room;
    }
    Table_CatchUp(Screens.table, Screens.count, ScreenNameAt,
                  [](uint32_t n) { Screens.repeats[n / 64] |= uint64_t{1} << (n % 64); });
}

bool IsRepeat(uint32_t n) { return (Screens.repeats[n / 64] >> (n % 64) & 1) != 0; }

HelpScreen* Screens_Take() {
    if (Screens.count >= (1u << MaxNumberBits) - 2) Fatal_Exit();
    if (Screens.count == Screens.chunkCount * ScreenChunk) {
        if (Screens.chunkCount == Screens.chunkRoom) {
            uint32_t room = Screens.chunkRoom == 0 ? 16 : Screens.chunkRoom * 2;
            auto* chunks = static_cast<HelpScreen**>(TakeOrDie(room * sizeof(HelpScreen*)));
            if (Screens.chunkCount > 0)
                std::memcpy(chunks, Screens.chunks, Screens.chunkCount * sizeof(HelpScreen*));
            Plat_Free(Screens.chunks);
            Screens.chunks = chunks;
            Screens.chunkRoom = room;
        }
        Screens.chunks[Screens.chunkCount++] =
            static_cast<HelpScreen*>(TakeOrDie(ScreenChunk * sizeof(HelpScreen)));
    }
    return ScreenAt(Screens.count++);
}

// ---- Menu records ----------------------------------------------------------------

struct MenuStore {
    HelpMenu** menus = nullptr; // in the order they were made
    uint32_t count = 0;
    uint32_t room = 0;
    TextArena texts;
    NameTable table;
};

MenuStore Menus;

const char* MenuTitleAt(uint32_t n) {
    const char* title = Menus.menus[n]->title;
    return title != nullptr ? title : "";
}

void Menus_Release() {
    for (uint32_t n = 0; n < Menus.count; ++n) Plat_Free(Menus.menus[n]);
    Plat_Free(Menus.menus);
    Arena_Release(Menus.texts);
    Table_Release(Menus.table);
    Menus = MenuStore{};
}

void Menus_Keep(HelpMenu* menu) {
    if (Menus.count == Menus.room) {
        uint32_t room = Menus.room == 0 ? 64 : Menus.room * 2;
        auto* menus = static_cast<HelpMenu**>(TakeOrDie(room * sizeof(HelpMenu*)));
        if (Menus.count > 0) std::memcpy(menus, Menus.menus, Menus.count * sizeof(HelpMenu*));
        Plat_Free(Menus.menus);
        Menus.menus = menus;
        Menus.room = room;
    }
    Menus.menus[Menus.count++] = menu;
}

// The tables speak for the records the stores made; a list set up some other
// way (only tests do that) is walked instead.
bool ScreensFromStore() {
    return HelpState.screenHead == nullptr
               ? Screens.count == 0
               : Screens.count > 0 && HelpState.screenHead == ScreenAt(0);
}

bool MenusFromStore() {
    return HelpState.menuHead == nullptr ? Menus.count == 0
                                         : Menus.count > 0 && HelpState.menuHead == Menus.menus[0];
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
    ++ScreensVersion;
    HelpState.screenHead = head;
    if (head != nullptr && Screens.count > 0 && head == ScreenAt(0)) {
        HelpState.screenTail = ScreenAt(Screens.count - 1);
        return;
    }
    HelpState.screenTail = head;
    while (HelpState.screenTail != nullptr && HelpState.screenTail->next != nullptr) {
        HelpState.screenTail = HelpState.screenTail->next;
    }
}

HelpScreen* Help_NewScreen(const char* name, size_t length) {
    ++ScreensVersion;
    char* copy = Arena_Copy(Screens.names, name, length);
    return new (Screens_Take()) HelpScreen{copy, 0, 0, 0, nullptr};
}

void Help_FreeScreens(HelpScreen* head) {
    ++ScreensVersion;
    if (head == nullptr) return;
    int64_t n = ScreenNumber(head);
    if (n >= 0) Screens_Truncate(static_cast<uint32_t>(n));
}

HelpMenu* Help_NewMenu(const char* title) {
    auto* menu = new (TakeOrDie(sizeof(HelpMenu))) HelpMenu{};
    menu->title = Help_CopyMenuText(title, std::strlen(title));
    Menus_Keep(menu);
    return menu;
}

char* Help_CopyMenuText(const char* text, size_t length) {
    return Arena_Copy(Menus.texts, text, length);
}

void Help_IndexNames() {
    Screens_IndexNames();
    Table_CatchUp(Menus.table, Menus.count, MenuTitleAt);
}

HelpScreen* Help_FindMadeScreen(const char* name, size_t length, bool* shared) {
    Screens_IndexNames();
    const NameTable& t = Screens.table;
    uint32_t* slot = Table_Find(t, name, length, ScreenNameAt);
    if (shared != nullptr) *shared = slot != nullptr && (*slot & SharedBitOf(t)) != 0;
    return slot == nullptr ? nullptr : ScreenAt(SlotNumber(t, *slot));
}

uint64_t Help_ScreensVersion() { return ScreensVersion; }

namespace {
uint32_t Releases = 0;
}

uint32_t Help_Releases() { return Releases; }

void Help_FindMadeScreens(const std::string_view* names, int count, HelpScreen** found) {
    Screens_IndexNames();
    const NameTable& t = Screens.table;
    for (int i = 0; i < count; ++i) {
        // The record after the one found before, when it bears the name and
        // no record before it does, is the one: the table need not be read.
        if (NextGuess < Screens.count && !IsRepeat(NextGuess)) {
            const char* guess = ScreenNameAt(NextGuess);
            if (std::strncmp(guess, names[i].data(), names[i].size()) == 0 &&
                guess[names[i].size()] == '\0') {
                found[i] = ScreenAt(NextGuess++);
                continue;
            }
        }
        uint32_t* slot = Table_Find(t, names[i].data(), names[i].size(), ScreenNameAt);
        found[i] = slot == nullptr ? nullptr : ScreenAt(SlotNumber(t, *slot));
        if (slot != nullptr) NextGuess = SlotNumber(t, *slot) + 1;
    }
}

void Help_Release() {
    ++ScreensVersion;
    ++Releases;
    Menus_Release();
    HelpState.menuHead = HelpState.menuTail = nullptr;
    Screens_Release();
    HelpState.screenHead = HelpState.screenTail = nullptr;
    Str_Free(HelpState.loadMessage);
    Str_Free(HelpState.lastLine);
    Str_Free(HelpState.introTitle);
    for (char*& line : HelpState.introLines) Str_Free(line);
    File_Close(HelpState.helpFile);
    HelpState.helpFile = nullptr;
    HelpState.links = false;
}

int Help_Free() {
    if (HelpState.loaded == 0) return Help_NotLoaded;
    Help_Release();
    HelpState.loaded = 0;
    return Help_Freed;
}

HelpMenu* Help_FindMenu(const char* name) {
    if (name == nullptr) return nullptr;
    if (!MenusFromStore()) {
        for (HelpMenu* m = HelpState.menuHead; m != nullptr; m = m->next) {
            Plat_ServicePoint();
            if (m->title != nullptr && std::strcmp(m->title, name) == 0) return m;
        }
        return nullptr;
    }
    Table_CatchUp(Menus.table, Menus.count, MenuTitleAt);
    size_t length = std::strlen(name);
    uint32_t* slot = Table_Find(Menus.table, name, length, MenuTitleAt);
    return slot == nullptr ? nullptr : Menus.menus[SlotNumber(Menus.table, *slot)];
}

HelpScreen* Help_FindScreen(const char* name) {
    if (name == nullptr) return nullptr;
    if (!ScreensFromStore()) {
        for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
            Plat_ServicePoint();
            if (s->name != nullptr && std::strcmp(s->name, name) == 0) return s;
        }
        return nullptr;
    }
    return Help_FindMadeScreen(name, std::strlen(name), nullptr);
}

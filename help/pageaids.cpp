#include "help/pageaids.h"

#include "help/find.h"
#include "lang/lang.h"
#include "ui/pagelinks.h"
#include "ui/uitext.h"

void Help_FindInPage(const char* const* lines, const char* pattern, std::vector<PageMatch>* out) {
    out->clear();
    for (const FindMatch& m : Find_InLines(lines, pattern)) out->push_back({m.line, m.col, m.cols});
}

void InitHelp_DialogTexts() {
    for (int id = 0; id < UiText_Count; ++id) {
        if (!UiText_Exists(id)) continue;
        int number = UiText_FirstMessage + id;
        const char* text = number < Lang_MessageSlots ? MessageText.messages[number] : nullptr;
        UiText_Set(static_cast<UiTextId>(id), text);
    }
    for (int id = 0; id < LinkText_Count; ++id) {
        int number = LinkText_FirstMessage + id;
        const char* text = number < Lang_MessageSlots ? MessageText.messages[number] : nullptr;
        LinkText_Set(static_cast<LinkTextId>(id), text);
    }
}

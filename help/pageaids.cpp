/*
 * Copies message texts by number into the tables for dialog texts and page links; a number past
 * the message slots passes null.
 */
#include "help/pageaids.h"

#include "lang/lang.h"
#include "ui/pagelinks.h"
#include "ui/uitext.h"

void InitHelp_DialogTexts() {
    for (int id = 0; id < UiText_Count; ++id) {
        // A skipped id still uses up its number, so later ids keep theirs.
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

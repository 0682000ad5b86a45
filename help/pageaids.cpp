#include "help/pageaids.h"

#include "lang/lang.h"
#include "ui/uitext.h"

void InitHelp_DialogTexts() {
    for (int id = 0; id < UiText_Count; ++id) {
        if (!UiText_Exists(id)) continue;
        int number = UiText_FirstMessage + id;
        const char* text = number < Lang_MessageSlots ? MessageText.messages[number] : nullptr;
        UiText_Set(static_cast<UiTextId>(id), text);
    }
}

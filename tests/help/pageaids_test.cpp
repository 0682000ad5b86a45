// The dialogs' texts from the language file (the shipped English is the
// built-in English, a file without them keeps the built-in ones, a translated
// one replaces them) and the matching behind the page search.
#include "support/fixture.h"

#include "help/pageaids.h"
#include "lang/lang.h"
#include "ui/uitext.h"

#include <string>
#include <vector>

namespace {

class DialogTextsTest : public HeadlessTest {
protected:
    // Resets first, so the list doesn't depend on texts an earlier load put in place. It copies
    // each text into a string, and asks for every id, even those UiText_Exists denies, so that a
    // text's index in the vector equals its id.
    std::vector<std::string> BuiltIn() {
        UiText_Reset();
        std::vector<std::string> t;
        for (int id = 0; id < UiText_Count; ++id)
            t.push_back(UiText_Get(static_cast<UiTextId>(id)));
        return t;
    }
};

TEST_F(DialogTextsTest, ShippedEnglishIsTheBuiltInEnglish) {
    std::vector<std::string> builtIn = BuiltIn();
    std::string file = std::string(TAVRINO_SOURCE_DIR) + "/data/english.ost";
    char section[] = "Tavrino";
    ASSERT_EQ(Lang_Load(file.c_str(), section), 0);
    for (int id = 0; id < UiText_Count; ++id) {
        if (!UiText_Exists(id)) continue;
        // Message numbers run parallel to the ids: id 0 is message UiText_FirstMessage, id 3 the
        // one three further on. The assertion below must stop the test on a null, because a
        // std::string can't be built from one.
        const char* shipped = MessageText.messages[UiText_FirstMessage + id];
        ASSERT_NE(shipped, nullptr) << "MESSAGES " << UiText_FirstMessage + id;
        EXPECT_EQ(std::string(shipped), builtIn[static_cast<size_t>(id)])
            << "MESSAGES " << UiText_FirstMessage + id;
    }
}

TEST_F(DialogTextsTest, MissingTextsKeepTheBuiltInOnes) {
    std::vector<std::string> builtIn = BuiltIn();
    TempDir dir;
    // Only messages 30 and 33 are given, expected back as UiText_FindPrompt and UiText_Lines; the
    // other ids must still equal the list taken before the load.
    dir.Write("de.ost", "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n!\nTAVRINO\nMESSAGES\n"
                        "30\n\"Suche:\"\n33\n\"Zeilen %d-%d von %d\"\nEND\n");
    char section[] = "Tavrino";
    ASSERT_EQ(Lang_Load(dir.File("de.ost").c_str(), section), 0);
    InitHelp_DialogTexts();
    EXPECT_STREQ(UiText_Get(UiText_FindPrompt), "Suche:");
    EXPECT_STREQ(UiText_Get(UiText_Lines), "Zeilen %d-%d von %d");
    for (int id = 0; id < UiText_Count; ++id) {
        if (!UiText_Exists(id)) continue;
        if (id == UiText_FindPrompt || id == UiText_Lines) continue;
        EXPECT_EQ(UiText_Get(static_cast<UiTextId>(id)), builtIn[static_cast<size_t>(id)]) << id;
    }
}

} // namespace

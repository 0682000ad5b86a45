// The loaded texts and the language file loader.
#pragma once

constexpr int Lang_ErrorSlots = 81;
constexpr int Lang_MessageSlots = 101;
constexpr int Lang_TitleSlots = 6;
constexpr int Lang_ListSlots = 11;
constexpr int Lang_ListItems = 20; // 19 items and an empty slot

struct MessageRecord {
    char* errors[Lang_ErrorSlots] = {};
    char* messages[Lang_MessageSlots] = {};
    char* titles[Lang_TitleSlots] = {};
    char* lists[Lang_ListSlots][Lang_ListItems] = {};
};

extern MessageRecord MessageText;

enum class LangTable { Errors, Messages };

// The text of ERRORS or MESSAGES number n, or, when the language file lacks
// it, a fallback naming the table and number (it holds no conversions).
const char* Lang_Text(LangTable table, int n);

int Lang_Load(const char* fileName, char* sectionName);
// Frees every text of MessageText and empties every slot (each load starts so).
void Lang_Release();
int Lang_Select(const char* productName);

int Name_CutExtension(char* name);

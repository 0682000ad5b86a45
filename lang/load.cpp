// The language file loader and the process-wide store of texts.
#include "lang/lang.h"

MessageRecord MessageText;

const char* Lang_Text(LangTable table, int n) {
    (void)table;
    (void)n;
    return "Message text is missing from the language file.";
}

int Lang_Load(const char* fileName, char* sectionName) {
    (void)fileName;
    (void)sectionName;
    return -3;
}

int Str_Upper(char* s) {
    if (s == nullptr) return -1;
    for (; *s != '\0'; ++s) *s = static_cast<char>(Char_Upper(static_cast<signed char>(*s)));
    return 0;
}

int Char_Upper(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return c;
}

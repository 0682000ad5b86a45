// Choosing the language file through config.dez.
#include "lang/lang.h"

int Lang_Select(const char* productName) {
    (void)productName;
    return 0;
}

int Str_CompareNoCase(const char* a, const char* b) {
    (void)a;
    (void)b;
    return 0;
}

int Name_CutExtension(char* name) {
    (void)name;
    return 0;
}

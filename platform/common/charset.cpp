// Console text in the character set of the user's locale.
#include "platform/platform.h"

#include "platform/common/cp437.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

bool LocaleIsUtf8() {
    // Without this call the program stays in the "C" locale and nl_langinfo would not report the
    // user's character set.
    std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

} // namespace

std::string Plat_ConsoleText(const char* text) {
    static const bool utf8 = LocaleIsUtf8();
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // Other control bytes, 1Bh among them, go out as the glyph of their cell code, so they
        // cannot act on the terminal.
        if (*p == '\n' || *p == '\t' || (*p >= 0x20 && *p < 0x7F)) {
            out += static_cast<char>(*p);
        } else if (utf8) {
            Utf8_Append(&out, Cp437_Glyph(*p));
        } else {
            out += Cp437_Fallback(*p).ascii;
        }
    }
    return out;
}

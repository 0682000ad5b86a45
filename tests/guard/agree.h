// Whether every reader of a file format sees the same text: for a help file,
// the checker reports a refusing error exactly when the loader refuses it,
// --list gives the loaded screens' names in file order, --dump gives each page's
// lines as the pager holds them, and the finder lists a screen holding a
// pattern taken from its page at the pager's first match; for a language file,
// the checker reports a refusing error exactly when the loader refuses it.
// Shared by the differential test and its fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Empty when they agree, else what differs. The headless screen must be up;
// the file is written into `dir`. `seed` picks the pattern the finder is given.
std::string Agree_Help(const std::string& dir, std::string_view bytes, uint32_t seed);
std::string Agree_Lang(const std::string& dir, std::string_view bytes);

// A random help file or language file of every kind of line the readers treat
// apart: keywords, long lines, tabs, CR LF, NUL, Ctrl-Z, a byte-order mark,
// UTF-8 and code page 437 text, continuation lines and 05h lines.
std::string Agree_RandomHelp(uint32_t seed);
std::string Agree_RandomLang(uint32_t seed);

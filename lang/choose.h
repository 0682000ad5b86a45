// Which language the reader gets: a language named on the command line, else
// the sixth line of config.dez, else (where that line is the locale keyword,
// or there is no config.dez) the reader's locale. A language code such as el
// or el_GR maps to a language file through the table file `languages` of the
// search list, else to a file named after the code (el_GR.ost, el.ost).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sixth line of config.dez that hands the choice to the locale.
constexpr const char* Lang_LocaleKeyword = "@locale";
// The table of language codes along the search list: one "code name" a line.
constexpr const char* Lang_TableName = "languages";

enum class LangSource : uint8_t { Option, Config, Locale, Default };

struct LangChoice {
    LangSource source = LangSource::Default;
    // The language file's name as the sixth line would give it (an extension
    // is replaced by .ost); "english" when nothing else is found.
    std::string fileName = "english";
    // The codes a translated help file is named with, the most particular
    // first (el_GR, el); empty for English and for a file no code names.
    std::vector<std::string> codes;
    // What the reader asked for, in their own spelling (a code, or a file
    // name); empty when English was asked for or nothing at all.
    std::string asked;
};

// The language of the last Lang_Select.
extern LangChoice Lang_Chosen;

// The language names of the locale, in the order they are tried: every entry
// of LANGUAGE, then the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty.
std::vector<std::string> Lang_LocaleNames();
// The language file that a code or name stands for (without ".ost"), or empty:
// the code as given and then its language alone (el_GR, then el), each through
// the table and then as a file name; C and POSIX are English.
std::string Lang_FileForCode(const std::string& code);
// The choice of the locale's names: the first that a language file answers, or
// English, still asking for the first name that is not English.
LangChoice Lang_FromLocale(const std::vector<std::string>& names);
// The choice a name from the command line or config.dez makes: a code goes
// through Lang_FileForCode, anything else is a language file's name.
LangChoice Lang_FromName(const std::string& name, LangSource source);
// True for the sixth line (its line end, CR included, aside) that is the
// locale keyword, in any case.
bool Lang_IsLocaleKeyword(const char* line);
// The help file of the chosen language found along the search list
// (base.el_GR.hlp, then base.el.hlp), else base.hlp; `fellBack` tells whether
// a language other than English was asked for and has no help file.
std::string Lang_HelpFile(const char* base, bool* fellBack);
// The choice Lang_Select makes, without loading anything or showing anything:
// what it would show on the console goes to `report` (may be null).
LangChoice Lang_Choose(const char* language, std::string* report);
// Forgets the table read from the search list (tests change the files).
void Lang_ForgetTable();

// Choosing the language file: the command line's, config.dez's or the locale's.
#include "lang/lang.h"

#include "lang/choose.h"

#include "base/path.h"
#include "base/result.h"
#include "base/str.h"
#include "platform/platform.h"
#include "ui/msg.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int NameSize = 128;
constexpr int ConfigReadSize = 127; // 126 characters with the line end
constexpr int LanguageLine = 6;
constexpr size_t NameMax = NameSize - 1 - 4; // room left for ".ost"

const char* const DefaultName = "english.ost";

// The sixth line of config.dez, or the last one of a shorter file; a read at
// the end of the file leaves the name as it was.
void ReadLanguageLine(TextFile* f, char* name) {
    char line[NameSize];
    for (int i = 0; i < LanguageLine; ++i) {
        if (File_ReadLine(f, line, ConfigReadSize)) std::memcpy(name, line, std::strlen(line) + 1);
    }
}

void CopyName(const std::string& from, char* name) {
    size_t n = std::min(from.size(), static_cast<size_t>(NameSize - 1));
    std::memcpy(name, from.data(), n);
    name[n] = '\0';
}

// Where config.dez cannot be read, nothing names a language: the locale does,
// and only a locale that gives English leaves the old words true.
LangChoice WithoutConfig(const char* why, std::string* report) {
    LangChoice choice = Lang_FromLocale(Lang_LocaleNames());
    std::string line = why;
    if (Str_CompareNoCase(choice.fileName.c_str(), "english") == 0) {
        line += "  Default language is English.";
    } else {
        line += "  The language follows the locale: \"" + choice.fileName + "\".";
    }
    if (report != nullptr) *report = line;
    return choice;
}

LangChoice ChooseFromConfig(std::string* report) {
    const char* config = Path_Find("config.dez");
    TextFile* f = config != nullptr ? File_OpenRead(config) : nullptr;
    if (f == nullptr) {
        return WithoutConfig(config == nullptr ? "Could not find \"config.dez\"."
                                               : "Could not open \"config.dez\" for reading.",
                             report);
    }
    char line[NameSize] = {};
    ReadLanguageLine(f, line);
    File_Close(f);
    if (Lang_IsLocaleKeyword(line)) return Lang_FromLocale(Lang_LocaleNames());
    return Lang_FromName(line, LangSource::Config);
}

// A name too long for ".ost" after it is cut, so the buffer cannot overflow.
void MakeFileName(char* name) {
    Name_CutExtension(name);
    if (std::strlen(name) > NameMax) name[NameMax] = '\0';
    std::strcat(name, ".ost");
}

int LoadOrExit(const char* name, const char* productName) {
    std::string section = productName;
    int status = Lang_Load(name, section.data());
    if (status == Lang_NoMemory) {
        Msg_Show("Insufficient memory to load language file.");
        Plat_Exit(1);
    }
    return status;
}

// When the default file is nowhere on the search list, the last console line
// says where it was looked for and how to name another directory.
void ReportSearched() {
    if (Path_Find(DefaultName) != nullptr) return;
    std::string where;
    for (int i = 0; SearchPath.SearchList[i] != nullptr; ++i) {
        const char* dir = SearchPath.SearchList[i];
        if (!where.empty()) where += ", ";
        where += *dir == '\0' ? std::string("the current directory") : std::string(dir);
    }
    Msg_Show("Looked for \"%s\" in %s; name the directory that holds it in KORAM "
             "(several separated by \":\").",
             DefaultName, where.c_str());
}

[[noreturn]] void NoLanguage() {
    ReportSearched();
    Plat_Exit(1);
}

} // namespace

LangChoice Lang_Choose(const char* language, std::string* report) {
    if (report != nullptr) report->clear();
    Lang_ForgetTable();
    if (language != nullptr && *language != '\0')
        return Lang_FromName(language, LangSource::Option);
    return ChooseFromConfig(report);
}

int Lang_Select(const char* productName, const char* language) {
    std::string report;
    Lang_Chosen = Lang_Choose(language, &report);
    if (!report.empty()) Msg_Show("%s", report.c_str());
    char name[NameSize] = {};
    CopyName(Lang_Chosen.fileName, name);
    MakeFileName(name);
    if (LoadOrExit(name, productName) == Lang_Ok) return Lang_Ok;
    Msg_Show("Could not find a valid \"%s\" file.", name);
    if (Str_CompareNoCase(name, DefaultName) == 0) {
        Msg_Show("No valid \"%s\" language avaliable.", name);
        NoLanguage();
    }
    Msg_Show("Searching for \"%s\" default file . . .", DefaultName);
    if (LoadOrExit(DefaultName, productName) == Lang_Ok) return Lang_Ok;
    Msg_Show("Could not find a valid \"%s\" file.", DefaultName);
    Msg_Show("No language avaliable.");
    NoLanguage();
}

int Name_CutExtension(char* name) {
    char* slash = std::strrchr(name, '/');
    char* dot = std::strchr(slash != nullptr ? slash : name, '.');
    if (dot != nullptr) *dot = '\0';
    char* lineEnd = std::strchr(name, '\n');
    if (lineEnd != nullptr) *lineEnd = '\0';
    return 0;
}

// Choosing the language file through config.dez.
#include "lang/lang.h"

#include "base/path.h"
#include "base/result.h"
#include "base/str.h"
#include "platform/platform.h"
#include "ui/msg.h"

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

void ChooseName(char* name) {
    const char* config = Path_Find("config.dez");
    TextFile* f = config != nullptr ? File_OpenRead(config) : nullptr;
    if (f != nullptr) {
        ReadLanguageLine(f, name);
        File_Close(f);
        return;
    }
    std::strcpy(name, DefaultName);
    if (config == nullptr) {
        Msg_Show("Could not find \"config.dez\".  Default language is English.");
    } else {
        Msg_Show("Could not open \"config.dez\" for reading.  Default language is English.");
    }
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

int Lang_Select(const char* productName) {
    char name[NameSize] = {};
    ChooseName(name);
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

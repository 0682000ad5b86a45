// The language the reader asked for, and the language file that stands for it.
#include "lang/choose.h"

#include "base/path.h"
#include "base/str.h"
#include "platform/platform.h"

#include <cstring>
#include <utility>

LangChoice Lang_Chosen;

namespace {

constexpr int TableLineSize = 128;

struct TableRow {
    std::string code;
    std::string name;
};

struct TableRecord {
    bool read = false;
    std::vector<TableRow> rows;
};

TableRecord Table;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Changes ASCII letters only, so the process locale has no effect and the bytes of UTF-8 letters
// stay as they are.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// "code name" with any blanks between and after; '#' starts a remark line.
void AddTableLine(const char* line) {
    const char* p = line;
    while (IsBlank(*p)) ++p;
    if (*p == '\0' || *p == '#') return;
    const char* codeEnd = p;
    while (*codeEnd != '\0' && !IsBlank(*codeEnd)) ++codeEnd;
    const char* name = codeEnd;
    while (IsBlank(*name)) ++name;
    const char* nameEnd = name;
    while (*nameEnd != '\0' && !IsBlank(*nameEnd)) ++nameEnd;
    // A code without a name makes no row. Words after the second are ignored: "el greek old" gives
    // el and greek.
    if (name == nameEnd) return;
    Table.rows.push_back({std::string(p, codeEnd), std::string(name, nameEnd)});
}

const std::vector<TableRow>& Rows() {
    if (Table.read) return Table.rows;
    // Set before the file is opened, so a missing table counts as an empty one and is not searched
    // for again at each lookup.
    Table.read = true;
    const char* path = Path_Find(Lang_TableName);
    TextFile* f = path != nullptr ? File_OpenRead(path) : nullptr;
    if (f == nullptr) return Table.rows;
    char line[TableLineSize];
    // A line longer than the buffer arrives in pieces; only a whole line counts.
    bool whole = true;
    while (File_ReadLine(f, line, sizeof line)) {
        // With a 128-byte buffer, a line of 300 characters comes as 127, 127 and 46. The first
        // piece has no end, the other two follow an unfinished piece, so none becomes a row; the
        // last one ends the line and makes the next line count again.
        bool ends = std::strchr(line, '\n') != nullptr || std::strlen(line) + 1 < sizeof line;
        if (whole && ends) AddTableLine(line);
        whole = ends;
    }
    File_Close(f);
    return Table.rows;
}

// The code without its character set and modifier: el_GR.UTF-8@euro is el_GR.
std::string CodeBase(const std::string& code) { return code.substr(0, code.find_first_of(".@")); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Two or three letters, then perhaps '_' and a country (letters or digits).
bool IsCodeShaped(const std::string& base) {
    size_t n = 0;
    while (n < base.size() && IsAsciiLetter(base[n])) ++n;
    // So "el" and "el_GR" pass, while "greek", "el_" and "zh_Hant_TW" (a second '_') do not.
    if (n < 2 || n > 3) return false;
    if (n == base.size()) return true;
    if (base[n] != '_' || n + 1 == base.size()) return false;
    for (size_t i = n + 1; i < base.size(); ++i) {
        char c = base[i];
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

bool IsEnglishName(const std::string& name) { return SameNoCase(name, "english"); }

// el_GR gives el_GR and el; el gives el.
std::vector<std::string> CodesOf(const std::string& base) {
    std::vector<std::string> codes{base};
    size_t bar = base.find('_');
    if (bar != std::string::npos) codes.push_back(base.substr(0, bar));
    return codes;
}

std::string FileForOne(const std::string& code) {
    // Answered before the table is looked at, so no row can turn plain "en" into another file. A
    // row for en_GB still counts, because the full code is tried first.
    if (SameNoCase(code, "en")) return "english";
    for (const TableRow& row : Rows()) {
        if (SameNoCase(row.code, code)) return row.name;
    }
    std::string file = code + ".ost";
    // The table ignores case, but here the code is used as spelled, and comes back without the
    // extension.
    return Path_Find(file.c_str()) != nullptr ? code : std::string();
}

// The codes the table gives a language file's name, the first row's first.
std::vector<std::string> CodesForFile(const std::string& name) {
    if (IsEnglishName(name)) return {};
    for (const TableRow& row : Rows()) {
        // Rows whose code is not code-shaped are passed over, since their codes would end up in
        // help file names.
        if (SameNoCase(row.name, name) && IsCodeShaped(row.code)) return CodesOf(row.code);
    }
    return {};
}

// The language file's own name: no directory, no extension, no line end.
std::string BareName(const std::string& name) {
    std::string bare = name.substr(0, name.find_first_of("\r\n"));
    // The directory goes first, so a dot in a directory name cuts nothing: "my.dir/greek.ost"
    // gives "greek".
    size_t slash = bare.rfind('/');
    if (slash != std::string::npos) bare = bare.substr(slash + 1);
    return bare.substr(0, bare.find('.'));
}

LangChoice Choice(LangSource source, std::string file, std::vector<std::string> codes,
                  std::string asked) {
    LangChoice c;
    c.source = source;
    c.fileName = std::move(file);
    // For English the codes and the asked name are dropped, which makes Lang_HelpFile take the
    // plain help file without reporting a fallback.
    if (!IsEnglishName(BareName(c.fileName))) {
        c.codes = std::move(codes);
        c.asked = std::move(asked);
    }
    return c;
}

bool IsCLocale(const std::string& base) { return base == "C" || base == "POSIX"; }

} // namespace

void Lang_ForgetTable() { Table = TableRecord{}; }

std::vector<std::string> Lang_LocaleNames() {
    std::vector<std::string> names;
    const char* list = Plat_GetEnv("LANGUAGE");
    if (list != nullptr) {
        std::string all = list;
        size_t start = 0;
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            // Empty entries are skipped: "el::de:" gives el and de. After the last entry start is
            // one past the size, which ends the loop.
            if (end > start) names.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = Plat_GetEnv(var);
        if (value == nullptr || *value == '\0') continue;
        names.emplace_back(value);
        break;
    }
    return names;
}

std::string Lang_FileForCode(const std::string& code) {
    // A name with a slash is a path and not a code; Lang_FromName then takes it as a file name.
    if (code.find('/') != std::string::npos) return std::string();
    std::string base = CodeBase(code);
    if (base.empty()) return std::string();
    // The character set is already gone here, so "C.UTF-8" counts as C. The comparison is
    // case-sensitive.
    if (IsCLocale(base)) return "english";
    for (const std::string& one : CodesOf(base)) {
        std::string file = FileForOne(one);
        if (!file.empty()) return file;
    }
    return std::string();
}

LangChoice Lang_FromLocale(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string file = Lang_FileForCode(name);
        // An entry that stands for English, C included, has a file as well and ends the search,
        // even when other languages follow it.
        if (file.empty()) continue;
        std::string base = CodeBase(name);
        return Choice(LangSource::Locale, file, CodesOf(base), base);
    }
    // No language file answers: English, but a translated help file of the
    // first language asked for may still be there.
    for (const std::string& name : names) {
        std::string base = CodeBase(name);
        if (base.empty() || !IsCodeShaped(base) || SameNoCase(base.substr(0, 2), "en")) continue;
        LangChoice c = Choice(LangSource::Locale, "english", {}, {});
        // Filled in after Choice, which would have dropped them for the English file. With them
        // Lang_HelpFile can still find a translated help file, or report that it fell back.
        c.codes = CodesOf(base);
        c.asked = base;
        return c;
    }
    return Choice(LangSource::Locale, "english", {}, {});
}

LangChoice Lang_FromName(const std::string& name, LangSource source) {
    if (source == LangSource::Option) {
        std::string file = Lang_FileForCode(name);
        std::string base = CodeBase(name);
        if (!file.empty() && IsCodeShaped(base)) return Choice(source, file, CodesOf(base), base);
        // The name is that of a file, such as "greek", so its codes come from looking the table up
        // backwards.
        if (!file.empty()) return Choice(source, file, CodesForFile(file), base);
    }
    // Reached by config.dez names and by options no file answers. The name is passed on as
    // written; only an option may be read as a code here, so an "el_GR" without a file still keeps
    // el_GR and el for the help file.
    std::string bare = BareName(name);
    bool code = source == LangSource::Option && IsCodeShaped(bare);
    return Choice(source, name, code ? CodesOf(bare) : CodesForFile(bare), bare);
}

bool Lang_IsLocaleKeyword(const char* line) {
    std::string text = line;
    text = text.substr(0, text.find_first_of("\r\n"));
    // The whole line has to match: a blank after the keyword makes it an ordinary name.
    return SameNoCase(text, Lang_LocaleKeyword);
}

std::string Lang_HelpFile(const char* base, bool* fellBack) {
    for (const std::string& code : Lang_Chosen.codes) {
        std::string name = std::string(base) + "." + code + ".hlp";
        if (Path_Find(name.c_str()) != nullptr) {
            *fellBack = false;
            return name;
        }
    }
    *fellBack = !Lang_Chosen.asked.empty();
    // Returned without looking whether it exists; like the names above, it is a name for the
    // search list and not a located path.
    return std::string(base) + ".hlp";
}

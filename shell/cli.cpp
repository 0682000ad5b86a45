#include "shell/cli.h"

#include "base/diag.h"
#include "base/path.h"
#include "base/str.h"
#include "base/text.h"
#include "help/check.h"
#include "lang/check.h"
#include "platform/platform.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DefaultHelpFile = "tavrino.hlp";
constexpr int MinWidth = 3;
constexpr int MaxWidth = 1000;

enum class Mode { View, Check, List, Dump };

struct CliRecord {
    Mode mode = Mode::View;
    std::string helpFile = DefaultHelpFile; // as the search list takes it
    std::string helpGiven;                  // as -f named it
    std::string dumpName;
    std::string reference;
    std::string findText;
    bool find = false;
    bool strict = false;
    int width = 80;
    std::vector<char*> tail;   // the arguments after "--"
    std::vector<char*> files;  // --check's files
    bool otherOptions = false; // arguments Opt_Parse must still see
};

CliRecord Cli;

void PrintOut(const std::string& text) { Plat_ConsoleOut(text.c_str()); }
void PrintErr(const std::string& text) { Plat_ConsoleErr(text.c_str()); }

// A name without a '/' is the file in the current directory, not one along
// the search list.
std::string AsPath(const char* name) {
    if (std::strchr(name, '/') != nullptr) return name;
    return std::string("./") + name;
}

bool ReadWidth(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < MinWidth || value > MaxWidth) return false;
    Cli.width = static_cast<int>(value);
    return true;
}

// An option with a value, as "--name VALUE" or "--name=VALUE"; 0 when the
// argument is not that option, else the count of arguments used (-1: no value).
int ValueOption(char** argv, int i, const char* name, const char** value) {
    size_t n = std::strlen(name);
    if (std::strncmp(argv[i], name, n) != 0) return 0;
    if (argv[i][n] == '=') {
        *value = argv[i] + n + 1;
        return 1;
    }
    if (argv[i][n] != '\0') return 0;
    if (argv[i + 1] == nullptr) return -1;
    *value = argv[i + 1];
    return 2;
}

// Takes one argument (or two); the count used, or 0 to keep it in argv.
int TakeOption(char** argv, int i) {
    const char* arg = argv[i];
    const char* value = nullptr;
    if (std::strcmp(arg, "--help") == 0) {
        PrintOut(Check_TextOf(CheckText::Usage));
        Plat_Exit(0);
    }
    if (std::strcmp(arg, "--version") == 0) {
        PrintOut(Diag_Format(CheckText::Version, TAVRINO_VERSION));
        Plat_Exit(0);
    }
    if (std::strcmp(arg, "--check") == 0) {
        Cli.mode = Mode::Check;
        return 1;
    }
    if (std::strcmp(arg, "--list") == 0) {
        Cli.mode = Mode::List;
        return 1;
    }
    // Before the screen is first taken, which is when reports are asked for.
    if (std::strcmp(arg, "--no-mouse") == 0) {
        Plat_SetMouse(false);
        return 1;
    }
    if (std::strcmp(arg, "--strict") == 0) {
        Cli.strict = true;
        return 1;
    }
    int used = 0;
    if (std::strcmp(arg, "-f") == 0) {
        if (argv[i + 1] == nullptr) return 0;
        Cli.helpFile = AsPath(argv[i + 1]);
        Cli.helpGiven = argv[i + 1];
        return 2;
    }
    if ((used = ValueOption(argv, i, "--file", &value)) != 0) {
        if (used < 0 || *value == '\0') return 0;
        Cli.helpFile = AsPath(value);
        Cli.helpGiven = value;
        return used;
    }
    if ((used = ValueOption(argv, i, "--dump", &value)) != 0) {
        if (used < 0) return 0;
        Cli.mode = Mode::Dump;
        Cli.dumpName = value;
        return used;
    }
    if ((used = ValueOption(argv, i, "--reference", &value)) != 0) {
        if (used < 0 || *value == '\0') return 0;
        Cli.reference = value;
        return used;
    }
    if ((used = ValueOption(argv, i, "--find", &value)) != 0) {
        if (used < 0) return 0;
        Cli.find = true;
        Cli.findText = value;
        return used;
    }
    if ((used = ValueOption(argv, i, "--width", &value)) != 0) {
        if (used < 0 || !ReadWidth(value)) return 0;
        return used;
    }
    return 0;
}

// Text as the page shows it (UTF-8) for the console: the characters of code
// page 437, controls as their glyphs, in the console's own rule, the others as
// they are.
std::string ConsoleShown(std::string_view shown) {
    std::string out;
    for (size_t pos = 0; pos < shown.size();) {
        char32_t ch = 0;
        size_t n = Text_Decode(shown, pos, &ch);
        int code = ch == '\n' || ch == '\t' ? -1 : Plat_Cp437Code(ch);
        if (ch < 0x80 && (ch >= 0x20 || ch == '\t' || ch == '\n') && ch != 0x7F) {
            out += static_cast<char>(ch);
        } else if (code > 0) {
            char one[2] = {static_cast<char>(code), '\0'};
            out += Plat_ConsoleText(one);
        } else {
            out.append(shown.substr(pos, n));
        }
        pos += n;
    }
    return out;
}

// A shown line with its tabs as the blanks up to the next stop the page puts.
std::string ExpandTabs(std::string_view line) {
    std::string out;
    int col = 0;
    for (size_t pos = 0; pos < line.size();) {
        size_t tab = line.find('\t', pos);
        std::string_view run = line.substr(pos, tab == std::string_view::npos ? tab : tab - pos);
        out.append(run);
        col = Text_ColumnsFrom(run, col);
        if (tab == std::string_view::npos) break;
        int next = Text_ColumnsFrom("\t", col);
        out.append(static_cast<size_t>(next - col), ' ');
        col = next;
        pos = tab + 1;
    }
    return out;
}

[[noreturn]] void RunList() {
    const char* path = Path_Find(Cli.helpFile.c_str());
    if (path == nullptr) {
        PrintErr(Diag_Format(CheckText::NoHelpFile, Cli.helpFile.c_str()));
        Plat_Exit(1);
    }
    std::string located = path;
    HelpOutline outline;
    if (!HelpCheck_Scan(located.c_str(), HelpCheckOptions{}, &outline, nullptr)) {
        PrintErr(Diag_Format(CheckText::HelpUnreadable, located.c_str()));
        Plat_Exit(1);
    }
    if (Cli.mode == Mode::List) {
        std::string out;
        for (const OutlineScreen& s : outline.screens) {
            out += ConsoleShown(s.shown);
            out += '\n';
            if (out.size() > 1 << 16) {
                PrintOut(out);
                out.clear();
            }
        }
        PrintOut(out);
        Plat_Exit(0);
    }
    for (const OutlineScreen& s : outline.screens) {
        if (s.name != Cli.dumpName) continue;
        std::vector<std::string> lines;
        if (!HelpCheck_ScreenText(located.c_str(), s, &lines)) break;
        std::string out;
        for (const std::string& line : lines) {
            out += ConsoleShown(ExpandTabs(line));
            out += '\n';
        }
        PrintOut(out);
        Plat_Exit(0);
    }
    PrintErr(Diag_Format(CheckText::NoSuchScreen, located.c_str(), Cli.dumpName.c_str()));
    Plat_Exit(1);
}

[[noreturn]] void RunMode() {
    if (Cli.mode == Mode::Check) {
        std::vector<char*> files = Cli.files;
        files.insert(files.end(), Cli.tail.begin(), Cli.tail.end());
        Plat_Exit(Cli_Check(files.data(), static_cast<int>(files.size())));
    }
    RunList();
}

// An option Opt_Parse accepts: letter-number pairs of V, each 0 to 32.
bool IsModeOption(const char* arg) {
    const char* p = arg + 1;
    while (*p != '\0') {
        if (*p != 'V' && *p != 'v') return false;
        char* end = nullptr;
        long value = std::strtol(p + 1, &end, 10);
        if (value < 0 || value > 32) return false;
        p = end;
    }
    return true;
}

bool EndsWithOst(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".ost";
}

} // namespace

void Cli_Prepare(int* argc, char** argv) {
    if (argv == nullptr || argv[0] == nullptr) return;
    int kept = 1;
    bool ended = false;
    for (int i = 1; argv[i] != nullptr;) {
        if (ended) {
            Cli.tail.push_back(argv[i++]);
            continue;
        }
        if (std::strcmp(argv[i], "--") == 0) {
            ended = true;
            ++i;
            continue;
        }
        int used = argv[i][0] == '-' ? TakeOption(argv, i) : 0;
        if (used > 0) {
            i += used;
            continue;
        }
        if (argv[i][0] == '-' && !IsModeOption(argv[i])) Cli.otherOptions = true;
        argv[kept++] = argv[i++];
    }
    argv[kept] = nullptr;
    *argc = kept;
    if (Cli.mode == Mode::View) return;
    if (Cli.mode == Mode::Check) {
        for (int i = 1; i < kept; ++i) {
            if (argv[i][0] != '-') Cli.files.push_back(argv[i]);
        }
    }
    if (!Cli.otherOptions) RunMode();
}

void Cli_Run(int* argc, char** argv) {
    if (Cli.mode != Mode::View) RunMode();
    // Cli_Prepare took out at least the "--", so the vector has the room.
    for (char* arg : Cli.tail) argv[(*argc)++] = arg;
    argv[*argc] = nullptr;
}

const char* Cli_HelpFile() { return Cli.helpFile.c_str(); }

const char* Cli_FindText() { return Cli.find ? Cli.findText.c_str() : nullptr; }

int Cli_Check(const char* const* files, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(files[i]);
    bool unreadable = false;
    if (names.empty() && !Cli.helpGiven.empty()) names.push_back(Cli.helpGiven);
    if (names.empty()) {
        const char* found = Path_Find(Cli.helpFile.c_str());
        names.push_back(found != nullptr ? found : Cli.helpFile.c_str());
    }
    std::string reference = Cli.reference;
    if (reference.empty()) {
        const char* found = Path_Find("english.ost");
        if (found != nullptr) reference = found;
    }
    long long errors = 0;
    long long warnings = 0;
    for (const std::string& name : names) {
        DiagList diag;
        bool read = false;
        if (EndsWithOst(name)) {
            read = LangCheck_File(name.c_str(), reference.empty() ? nullptr : reference.c_str(),
                                  &diag);
            if (read && reference.empty())
                Diag_Add(&diag, 1, DiagLevel::Warning, CheckText::NoReference);
        } else {
            HelpCheckOptions options;
            options.width = Cli.width;
            read = HelpCheck_File(name.c_str(), options, &diag);
        }
        if (!read) {
            unreadable = true;
            PrintOut(name + ": error: " + Check_TextOf(CheckText::CannotRead) + "\n");
            continue;
        }
        Diag_Print(&diag, name.c_str());
        errors += diag.errors;
        warnings += diag.warnings;
    }
    PrintErr(Diag_Format(CheckText::Summary, static_cast<int>(names.size()), errors, warnings));
    if (unreadable) return 2;
    if (errors > 0 || (Cli.strict && warnings > 0)) return 1;
    return 0;
}

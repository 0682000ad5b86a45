#include "shell/cli.h"

#include "base/diag.h"
#include "base/path.h"
#include "base/str.h"
#include "base/text.h"
#include "help/check.h"
#include "help/info.h"
#include "help/infocheck.h"
#include "help/infohelp.h"
#include "help/marks.h"
#include "help/reference.h"
#include "lang/check.h"
#include "lang/choose.h"
#include "platform/platform.h"
#include "shell/options.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DefaultHelpFile = "tavrino.hlp";
constexpr const char* HelpBase = "tavrino"; // tavrino.hlp, tavrino.el.hlp, ...

// What the command line's options leave to this module beyond Options.
struct CliRecord {
    std::string stdinPath; // the copy of standard input that -f - reads
    std::string helpFile;  // as Cli_HelpFile last handed it out
    std::string manual;    // the file of the info manual --info names
    bool fellBack = false; // no help file in the language asked for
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

bool FromStdin() { return Options.file == "-"; }

// The help file as the search list takes it.
std::string HelpFileName() {
    if (Options.info) return Cli.manual;
    if (Options.file.empty()) return Lang_HelpFile(HelpBase, &Cli.fellBack);
    if (FromStdin()) return Cli.stdinPath;
    return AsPath(Options.file.c_str());
}

// A page's line with its tabs as blanks up to the next tab stop, as the pager
// places the text after them.
void AppendExpanded(std::string* out, const std::string& line) {
    int col = 0;
    for (size_t pos = 0; pos < line.size();) {
        TextCluster c = Text_NextCluster(line, pos);
        if (line[pos] == '\t') {
            int next = Str_NextColumn(col, '\t');
            out->append(static_cast<size_t>(next - col), ' ');
            col = next;
        } else {
            out->append(line, pos, c.bytes);
            col += c.width;
        }
        pos += c.bytes;
    }
}

[[noreturn]] void RunList() {
    // Run before the language file is read: the language is chosen quietly,
    // so the names listed are those the viewer would show.
    if (Options.file.empty()) Lang_Chosen = Lang_Choose(Options.language.c_str(), nullptr);
    std::string helpFile = HelpFileName();
    const char* path = Path_Find(helpFile.c_str());
    if (path == nullptr) {
        PrintErr(Diag_Format(CheckText::NoHelpFile, helpFile.c_str()));
        Plat_Exit(1);
    }
    std::string located = path, made, why;
    // An info manual is listed and dumped as the help file made of it.
    if (InfoHelp_Prepare(located.c_str(), &made, &why)) {
        if (made.empty()) {
            PrintErr(Diag_Format(CheckText::HelpUnreadable, located.c_str()));
            Plat_Exit(1);
        }
        located = made;
    }
    HelpOutline outline;
    if (!HelpCheck_Scan(located.c_str(), HelpCheckOptions{}, &outline, nullptr)) {
        PrintErr(Diag_Format(CheckText::HelpUnreadable, located.c_str()));
        Plat_Exit(1);
    }
    if (Options.mode == OptMode::List) {
        std::string out;
        for (const OutlineScreen& s : outline.screens) {
            out += s.shown;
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
        if (s.name != Options.dumpName) continue;
        std::vector<std::string> lines;
        if (!HelpCheck_ScreenText(located.c_str(), s, &lines)) break;
        std::string out;
        for (const std::string& line : lines) {
            AppendExpanded(&out, line); // as the page shows it already
            out += '\n';
        }
        PrintOut(out);
        Plat_Exit(0);
    }
    PrintErr(Diag_Format(CheckText::NoSuchScreen, located.c_str(), Options.dumpName.c_str()));
    Plat_Exit(1);
}

[[noreturn]] void RunMode() {
    if (Options.mode == OptMode::Check) {
        std::vector<char*> files = Options.operands;
        Plat_Exit(Cli_Check(files.data(), static_cast<int>(files.size())));
    }
    RunList();
}

// Standard input read once, before anything else can read it, so that its
// pages can be read again as a file's are.
void KeepStdin() {
    std::string why;
    Cli.stdinPath = Plat_StdinCopy(&why);
    if (!Cli.stdinPath.empty()) return;
    PrintErr(Diag_Format(CheckText::StdinUnreadable, why.c_str()));
    Plat_Exit(1);
}

// The file of --info NAME, or without NAME the dir file.
void FindManual() {
    const char* name = Options.infoName.empty() ? "dir" : Options.infoName.c_str();
    std::string path = Info_Locate(name);
    if (path.empty()) {
        PrintErr(Diag_Format(CheckText::NoInfoManual, name));
        Plat_Exit(1);
    }
    Cli.manual = path;
}

bool EndsWithOst(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".ost";
}

} // namespace

void Cli_Start(int argc, char** argv) {
    Opt_Scan(argc, argv, &Options);
    if (Options.answer == OptId::Help) {
        PrintOut(Opt_HelpText());
        Plat_Exit(0);
    }
    if (Options.answer == OptId::Version) {
        PrintOut(Diag_Format(CheckText::Version, TAVRINO_VERSION));
        Plat_Exit(0);
    }
    // A bad option is answered once the language file is read.
    if (Options.fault != OptFault::None) return;
    if (Options.info) FindManual();
    if (FromStdin()) KeepStdin();
    // Before the screen is first taken, which is when reports are asked for.
    if (Options.noMouse) Plat_SetMouse(false);
    if (Options.resume) Marks_RequestResume();
    if (Options.noState) Marks_SetEnabled(false);
    // As manual-page readers do: a page asked for into a pipe or a file is
    // printed, not shown.
    if (Options.mode == OptMode::View && !Options.find && !Options.operands.empty() &&
        !Plat_StdoutIsTerminal()) {
        Options.mode = OptMode::Dump;
        Options.dumpName = Options.operands[0];
    }
    if (Options.mode != OptMode::View) RunMode();
}

const char* Cli_HelpFile() {
    Cli.helpFile = HelpFileName();
    return Cli.helpFile.c_str();
}

bool Cli_HelpFellBack() { return Cli.fellBack; }

const char* Cli_FindText() { return Options.find ? Options.findText.c_str() : nullptr; }

int Cli_Check(const char* const* files, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(files[i]);
    bool unreadable = false;
    // Standard input is shown as "-", the name the command line gave it.
    std::string shownStdin;
    if (names.empty() && FromStdin()) {
        names.push_back(Cli.stdinPath);
        shownStdin = Cli.stdinPath;
    } else if (names.empty() && Options.info) {
        names.push_back(Cli.manual);
    } else if (names.empty() && !Options.file.empty()) {
        names.push_back(Options.file);
    }
    if (names.empty()) {
        const char* found = Path_Find(DefaultHelpFile);
        names.push_back(found != nullptr ? found : DefaultHelpFile);
    }
    std::string reference = Options.reference;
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
        } else if (Info_IsInfoFile(name.c_str())) {
            read = InfoCheck_File(name.c_str(), &diag);
        } else {
            HelpCheckOptions options;
            options.width = Options.width;
            read = HelpCheck_File(name.c_str(), options, &diag);
            // A help file named as the reference is the original of a translation.
            if (read && !Options.reference.empty() && !EndsWithOst(Options.reference))
                read = HelpRef_File(Options.reference.c_str(), name.c_str(), options, &diag);
        }
        std::string shown = name == shownStdin ? std::string("-") : name;
        if (!read) {
            unreadable = true;
            ++errors; // the summary counts what it reported
            PrintOut(shown + ": error: " + Check_TextOf(CheckText::CannotRead) + "\n");
            continue;
        }
        Diag_Print(&diag, shown.c_str());
        errors += diag.errors;
        warnings += diag.warnings;
    }
    PrintErr(Diag_Format(CheckText::Summary, static_cast<int>(names.size()), errors, warnings));
    if (unreadable) return 2;
    if (errors > 0 || (Options.strict && warnings > 0)) return 1;
    return 0;
}

/*
 * Turns argv into an OptRecord, and that record into an error message or results for the viewer;
 * the --help text comes from the same constant table. Opt_Scan walks the arguments once and sends
 * each option to the classic, long or short reader; the last two look it up in the table and store
 * it through Scan_Take. The first fault is kept and later ones are dropped. Opt_Parse fills the
 * global Options, passes the video mode on and leaves only the operands in argv, so any other scan
 * of the options must come before it.
 */
#include "shell/options.h"

#include "base/diag.h"
#include "help/help.h"
#include "lang/lang.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "shell/shell.h"
#include "ui/msg.h"

#include <climits>
#include <cstdlib>
#include <cstring>

OptRecord Options;

namespace {

constexpr int MinMode = 0;
constexpr int MaxMode = 32;
constexpr int MinWidth = 3;
constexpr int MaxWidth = 1000;
// Where --help starts an option's text.
constexpr size_t HelpColumn = 22;

// A constant array: built before main runs, it must allocate nothing, so that
// a start with little memory reaches the out-of-memory report.
// clang-format off
constexpr OptRow Table[] = {
    {OptId::Mode, nullptr, 'V', OptArg::Attached, "<n>", false,
     "video mode n, 0 to 32 (7 monochrome, 3 colour, 0 and 1\na 40-column screen)"},
    {OptId::File, "file", 'f', OptArg::Value, "FILE", false,
     "view FILE instead of tavrino.hlp; --file=FILE as well;\n- reads the help file from standard input"},
    {OptId::Info, "info", 'i', OptArg::Optional, "[NAME]", false,
     "view the info manual NAME, found along INFOPATH (else\n/usr/share/info, /usr/local/share/info); without\nNAME the dir file, the list of every manual"},
    {OptId::Language, "language", 'L', OptArg::Value, "LL", false,
     "texts and help in language LL: a code (el, el_GR) or a\nlanguage file's name; before config.dez and the locale"},
    {OptId::NoMouse, "no-mouse", 0, OptArg::None, nullptr, false,
     "leave the mouse to the terminal (no wheel, no clicks)"},
    {OptId::Resume, "resume", 'r', OptArg::None, nullptr, false,
     "open the last screen read, at its line, its menus behind"},
    {OptId::NoState, "no-state", 0, OptArg::None, nullptr, false,
     "remember nothing of this run (no marks, no positions)"},
    {OptId::Find, "find", 0, OptArg::Value, "TEXT", false,
     "start with the list of the screens that hold TEXT"},
    {OptId::List, "list", 0, OptArg::None, nullptr, false,
     "print the name of every screen, one per line"},
    {OptId::Dump, "dump", 0, OptArg::Value, "NAME", false,
     "print the text of screen NAME as plain text (so does\nNAME alone when standard output is not a terminal)"},
    {OptId::Check, "check", 0, OptArg::None, "[FILE]...", false,
     "check help files and language files (.ost) and print\neach problem as FILE:LINE: error: TEXT or warning"},
    {OptId::Strict, "strict", 0, OptArg::None, nullptr, true,
     "count warnings as errors"},
    {OptId::Width, "width", 0, OptArg::Value, "N", true,
     "the screen width lines must fit (default 80)"},
    {OptId::Reference, "reference", 0, OptArg::Value, "FILE", true,
     "the original a translation is compared with: for a\nlanguage file english.ost along the search list by\ndefault; a help file for a translated help file"},
    {OptId::Help, "help", 0, OptArg::None, nullptr, false,
     "print this text"},
    {OptId::Version, "version", 0, OptArg::None, nullptr, false,
     "print the version"},
    {OptId::End, "", 0, OptArg::None, nullptr, false,
     "end of the options: what follows is a NAME or a FILE"},
};
// clang-format on

bool IsLong(const OptRow& row) { return row.name != nullptr && row.name[0] != '\0'; }

std::string LongName(const OptRow& row) { return std::string("--") + row.name; }

// The option's number as atoi reads it (sign, digits; none reads as 0), held
// to the range of int so that a long run of digits cannot overflow.
int ReadNumber(const char* p, const char** end) {
    char* stop = nullptr;
    // Without digits strtol leaves stop at p, so the caller resumes right there; a number too long
    // for long comes back as LONG_MIN or LONG_MAX, which the tests below bring into int.
    long value = std::strtol(p, &stop, 10);
    *end = stop;
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// The bytes of the character at p (a letter given as UTF-8 is named whole).
std::string FirstChar(const char* p) {
    size_t n = 1;
    while (p[n] != '\0' && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
    return std::string(p, n);
}

// One walk over argv; after a fault the walk goes on only to see --help and
// --version, and the record keeps what it held at the fault.
struct Scan {
    int argc;
    char* const* argv;
    OptRecord* out;
    int i = 0;
};

bool Faulted(const Scan& s) { return s.out->fault != OptFault::None; }

void Fault(Scan& s, OptFault fault, const char* arg, std::string option, std::string value = {}) {
    if (Faulted(s)) return;
    s.out->fault = fault;
    s.out->faultArg = arg;
    s.out->faultOption = std::move(option);
    s.out->faultValue = std::move(value);
}

// Moves s.i onto the value, so that Scan_Run's own step then goes past it. A leading '-' does not
// matter: "-f -" gives "-", and "--find --list" searches for "--list".
const char* NextArgument(Scan& s) {
    if (s.i + 1 >= s.argc || s.argv[s.i + 1] == nullptr) return nullptr;
    return s.argv[++s.i];
}

// The next argument when it is no option (nor "--"), else none.
const char* OptionalArgument(Scan& s) {
    if (s.i + 1 >= s.argc || s.argv[s.i + 1] == nullptr || s.argv[s.i + 1][0] == '-')
        return nullptr;
    return s.argv[++s.i];
}

// Letter-number pairs of V; the last one wins, and a fault keeps the one before it.
void Scan_Classic(Scan& s, const char* arg) {
    if (Faulted(s)) return;
    const char* p = arg + 1;
    // Each pass consumes at least the letter, so the loop ends even without digits: "-V" reads as
    // 0. "-V3V7" leaves 7; "-V3V40" leaves 3 in requestedMode and puts 40 in value.
    while (*p != '\0') {
        if (*p != 'V' && *p != 'v') return Fault(s, OptFault::Classic, arg, arg);
        int value = ReadNumber(p + 1, &p);
        if (value < MinMode || value > MaxMode) {
            Fault(s, OptFault::ModeRange, arg, arg);
            s.out->value = value;
            return;
        }
        s.out->requestedMode = value;
    }
}

bool ReadWidth(const char* value, int* width) {
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    // Refuses an empty value, anything left after the number, and numbers outside 3 to 1000, both
    // ends allowed: "80x" and "2" fail. The width is written only on success, so a refusal leaves
    // the earlier one.
    if (end == value || *end != '\0' || n < MinWidth || n > MaxWidth) return false;
    *width = static_cast<int>(n);
    return true;
}

// Stores one option already matched to its row. value may be null only for flags and --info: the
// callers report a missing value as NoValue first, and the cases below read *value untested.
void Scan_Take(Scan& s, const OptRow& row, const char* arg, const char* value) {
    OptRecord& o = *s.out;
    // Comes before the fault test, so that --help is still seen after a bad option. OptId::End
    // stands for no answer yet, and the first of the two wins: "--version --help" answers with the
    // version.
    if ((row.id == OptId::Help || row.id == OptId::Version) && o.answer == OptId::End) {
        o.answer = row.id;
    }
    if (Faulted(s)) return;
    bool refused = false;
    switch (row.id) {
    case OptId::File:
        refused = *value == '\0';
        o.file = value;
        break;
    case OptId::Info:
        o.info = true;
        o.infoName = value != nullptr ? value : "";
        break;
    case OptId::Language:
        refused = *value == '\0';
        o.language = value;
        break;
    case OptId::NoMouse: o.noMouse = true; break;
    case OptId::Resume: o.resume = true; break;
    case OptId::NoState: o.noState = true; break;
    case OptId::Find:
        o.find = true;
        o.findText = value;
        break;
    case OptId::List: o.mode = OptMode::List; break;
    case OptId::Dump:
        o.mode = OptMode::Dump;
        o.dumpName = value;
        break;
    case OptId::Check: o.mode = OptMode::Check; break;
    case OptId::Strict: o.strict = true; break;
    case OptId::Width: refused = !ReadWidth(value, &o.width); break;
    case OptId::Reference:
        refused = *value == '\0';
        o.reference = value;
        break;
    // Help and Version were dealt with above. Mode and End do not arrive here: Scan_Short passes
    // over Attached rows, and Scan_Long passes over rows with a null or empty name.
    case OptId::Mode:
    case OptId::Help:
    case OptId::Version:
    case OptId::End: break;
    }
    if (refused) Fault(s, OptFault::BadValue, arg, LongName(row), value);
}

// A long option, exactly or by an unambiguous start of its name.
void Scan_Long(Scan& s, const char* arg) {
    const char* body = arg + 2;
    const char* eq = std::strchr(body, '=');
    std::string name(body, eq != nullptr ? static_cast<size_t>(eq - body) : std::strlen(body));
    if (name.empty()) return Fault(s, OptFault::Unknown, arg, arg);
    const OptRow* found = nullptr;
    std::vector<const OptRow*> prefixed;
    for (const OptRow& row : Table) {
        if (!IsLong(row)) continue;
        if (name == row.name) {
            found = &row;
            break;
        }
        // Used only if no exact name turns up: "--res" finds just resume, while "--re" finds
        // resume and reference, in table order, and is ambiguous.
        if (std::strncmp(row.name, name.c_str(), name.size()) == 0) prefixed.push_back(&row);
    }
    if (found == nullptr && prefixed.size() == 1) found = prefixed[0];
    if (found == nullptr && prefixed.size() > 1) {
        // Tested before Fault is called, since after that call the scan counts as faulted and the
        // list would stay empty. It also keeps a later ambiguous option from adding to the first
        // one's list.
        if (!Faulted(s))
            for (const OptRow* row : prefixed) s.out->candidates.push_back(LongName(*row));
        return Fault(s, OptFault::Ambiguous, arg, "--" + name);
    }
    if (found == nullptr) return Fault(s, OptFault::Unknown, arg, arg);
    if (found->arg == OptArg::None) {
        if (eq != nullptr) return Fault(s, OptFault::NotAllowed, arg, LongName(*found));
        return Scan_Take(s, *found, arg, nullptr);
    }
    if (eq != nullptr) return Scan_Take(s, *found, arg, eq + 1);
    if (found->arg == OptArg::Optional) return Scan_Take(s, *found, arg, OptionalArgument(s));
    // The next argument is taken even after a fault, when Scan_Take stores nothing. Otherwise the
    // --help in "--bogus --file --help" would be answered as an option, although it stands as the
    // file's name.
    const char* value = NextArgument(s);
    if (value == nullptr) return Fault(s, OptFault::NoValue, arg, LongName(*found));
    Scan_Take(s, *found, arg, value);
}

// Letters after one minus: flags may share it, and the first letter that
// takes a value takes the rest of the argument, or else the next one.
void Scan_Short(Scan& s, const char* arg) {
    for (const char* p = arg + 1; *p != '\0'; ++p) {
        const OptRow* found = nullptr;
        for (const OptRow& row : Table) {
            // The Attached row for V is passed over, so V works only as the first letter: "-rV3"
            // sets resume and then faults on V as an invalid letter.
            if (row.letter != 0 && row.letter == *p && row.arg != OptArg::Attached) found = &row;
        }
        if (found == nullptr) return Fault(s, OptFault::Invalid, arg, FirstChar(p));
        if (found->arg == OptArg::None) {
            Scan_Take(s, *found, arg, nullptr);
            continue;
        }
        if (found->arg == OptArg::Optional)
            return Scan_Take(s, *found, arg, p[1] != '\0' ? p + 1 : OptionalArgument(s));
        // "-rfbook.hlp" and "-rf book.hlp" both set resume and take "book.hlp". The rest of the
        // argument is used as it stands, so "-f=x" names the file "=x".
        const char* value = p[1] != '\0' ? p + 1 : NextArgument(s);
        // The single letter makes Opt_FaultAnswer choose the short wording; long options are
        // recorded with their two minus signs, so their size is never 1.
        if (value == nullptr) return Fault(s, OptFault::NoValue, arg, std::string(1, *p));
        return Scan_Take(s, *found, arg, value);
    }
}

void Scan_Run(Scan& s) {
    bool ended = false;
    for (s.i = 1; s.i < s.argc && s.argv[s.i] != nullptr; ++s.i) {
        char* arg = s.argv[s.i];
        // An empty argument is an operand, as its first character is not '-'. Operands are
        // pointers to argv's strings, not copies, and are collected after a fault too.
        if (ended || arg[0] != '-') {
            s.out->operands.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            ended = true;
        } else if (arg[1] == '-') {
            Scan_Long(s, arg);
        } else if (arg[1] == 'V' || arg[1] == 'v') {
            Scan_Classic(s, arg);
        } else if (arg[1] != '\0') {
            Scan_Short(s, arg);
        }
        // "-" alone is taken out and means nothing.
    }
}

// The number and order of %s must match what Opt_FaultAnswer passes to Line. The ambiguous text
// has no blank before its second %s because each possibility brings its own.
const char* English(OptText number) {
    switch (number) {
    case OptText_Unknown: return "tavrino: unrecognized option '%s'";
    case OptText_Ambiguous: return "tavrino: option '%s' is ambiguous; possibilities:%s";
    case OptText_NeedsLong: return "tavrino: option '%s' requires an argument";
    case OptText_NeedsShort: return "tavrino: option requires an argument -- '%s'";
    case OptText_NoValue: return "tavrino: option '%s' doesn't allow an argument";
    case OptText_Invalid: return "tavrino: invalid option -- '%s'";
    case OptText_BadValue: return "tavrino: invalid argument '%s' for '%s'";
    case OptText_TryHelp: return "Try 'tavrino --help' for more information.";
    }
    return "";
}

std::string Line(OptText number, const char* a = nullptr, const char* b = nullptr) {
    const MsgArg args[] = {Msg_Arg(a), Msg_Arg(b)};
    int count = a == nullptr ? 0 : b == nullptr ? 1 : 2;
    return Msg_Format(Opt_Text(number), args, count) + "\n";
}

// The left column of an option's first line in --help.
std::string HelpLead(const OptRow& row) {
    std::string lead = row.sub ? "    " : "  ";
    if (row.letter != 0) lead += std::string("-") + row.letter;
    if (row.letter != 0 && row.name != nullptr) lead += ", ";
    if (row.name != nullptr) lead += LongName(row);
    if (row.shown != nullptr) {
        if (row.name != nullptr) lead += ' ';
        lead += row.shown;
    }
    return lead;
}

} // namespace

std::span<const OptRow> Opt_Table() { return Table; }

// Starts from a fresh record, so the scans made by Cli_Start and Opt_Parse do not add up. A null
// argv gives the defaults and true. The strings of argv must outlive the record's operands.
bool Opt_Scan(int argc, char* const* argv, OptRecord* out) {
    *out = OptRecord{};
    if (argv == nullptr) return true;
    Scan s{argc, argv, out};
    Scan_Run(s);
    return out->fault == OptFault::None;
}

const char* Opt_Text(OptText number) { return Help_MessageOr(number, English(number)); }

std::string Opt_FaultAnswer(const OptRecord& r) {
    const char* option = r.faultOption.c_str();
    std::string first;
    switch (r.fault) {
    case OptFault::None:
    case OptFault::Classic:
    case OptFault::ModeRange: return std::string();
    case OptFault::Unknown: first = Line(OptText_Unknown, r.faultArg.c_str()); break;
    case OptFault::Ambiguous: {
        std::string list;
        for (const std::string& c : r.candidates) list += " '" + c + "'";
        first = Line(OptText_Ambiguous, option, list.c_str());
        break;
    }
    case OptFault::NoValue:
        first = r.faultOption.size() == 1 ? Line(OptText_NeedsShort, option)
                                          : Line(OptText_NeedsLong, option);
        break;
    case OptFault::NotAllowed: first = Line(OptText_NoValue, option); break;
    case OptFault::Invalid: first = Line(OptText_Invalid, option); break;
    case OptFault::BadValue: first = Line(OptText_BadValue, r.faultValue.c_str(), option); break;
    }
    return first + Line(OptText_TryHelp);
}

std::string Opt_HelpText() {
    std::string text = Check_TextOf(CheckText::Usage);
    for (const OptRow& row : Table) {
        std::string lead = HelpLead(row);
        text += lead;
        // At least two blanks must stand between the lead and its text. "    --reference FILE" has
        // 20 characters and just fits; a lead of 21 would get its own line. The test also keeps
        // the unsigned subtraction below from wrapping round.
        if (lead.size() + 2 > HelpColumn) {
            text += '\n';
            lead.clear();
        }
        text.append(HelpColumn - lead.size(), ' ');
        for (const char* p = row.help; *p != '\0'; ++p) {
            text += *p;
            if (*p == '\n') text.append(HelpColumn, ' ');
        }
        text += '\n';
    }
    return text + Check_TextOf(CheckText::UsageEnd);
}

int Opt_Parse(int* argc, char** argv) {
    int count = 0;
    while (argv[count] != nullptr) ++count;
    // Without even a program name there is nothing to scan, and argc, argv and Options stay as
    // they were.
    if (count == 0) return 0;
    Opt_Scan(count, argv, &Options);
    // -1 means that no -V number was accepted, and VideoState then keeps its mode. A mode read
    // before a fault is still passed on.
    if (Options.requestedMode >= 0)
        VideoState.requestedMode = static_cast<int16_t>(Options.requestedMode);
    int kept = 1;
    // Packs the operands after argv[0]; each came from a later slot, so the closing null stays
    // within the array. "--" is dropped as well: "tavrino -- -x" leaves "tavrino -x", and another
    // scan of argv would take "-x" for an option.
    for (char* operand : Options.operands) argv[kept++] = operand;
    argv[kept] = nullptr;
    *argc = kept;
    switch (Options.fault) {
    case OptFault::None: return 0;
    case OptFault::Classic: return Opt_BadClassic;
    case OptFault::ModeRange:
        Msg_Show(Lang_Text(LangTable::Messages, Messages_BadMode), Options.value);
        return Opt_BadClassic;
    default: Plat_ConsoleErr(Opt_FaultAnswer(Options).c_str()); return Opt_BadOther;
    }
}

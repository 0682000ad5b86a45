// The command line: one table of options that the parser, --help and the
// tests of the bash completion all read, the record a scan of argv fills, and
// the answers to a bad option.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class OptId : uint8_t {
    Mode,      // -V<n>, several letter-number pairs after one minus
    File,      // -f, --file
    Info,      // -i, --info
    Language,  // -L, --language
    NoMouse,   // --no-mouse
    Resume,    // -r, --resume
    NoState,   // --no-state
    Find,      // --find
    List,      // --list
    Dump,      // --dump
    Check,     // --check
    Strict,    // --strict (of --check)
    Width,     // --width (of --check)
    Reference, // --reference (of --check)
    Help,      // --help
    Version,   // --version
    End,       // "--": what follows is a NAME or a FILE
};

enum class OptArg : uint8_t {
    None,     // a flag
    Value,    // "--name VALUE", "--name=VALUE", and for a letter "-xVALUE", "-x VALUE"
    Attached, // the classic form: the number follows the letter in the same argument
    Optional, // "--name=VALUE", "-xVALUE", or the next argument unless it is an option
};

struct OptRow {
    OptId id;
    const char* name; // the long name without "--"; null: a letter alone
    char letter;      // the short letter, or 0
    OptArg arg;
    const char* shown; // what --help shows after the option, or null
    bool sub;          // --help shows it under the option before it
    const char* help;  // --help's text; '\n' starts an indented line
};

// Every option, in --help's order.
std::span<const OptRow> Opt_Table();

enum class OptMode : uint8_t { View, Check, List, Dump };

// What a scan found wrong, in the order the answers name them.
enum class OptFault : uint8_t {
    None,
    Classic,    // a -V argument that is not letter-number pairs of V
    ModeRange,  // a -V number outside 0..32 (`value` holds it)
    Unknown,    // a long option the table does not hold
    Ambiguous,  // an abbreviation of more than one long option
    NoValue,    // an option that takes a value came last
    NotAllowed, // "--name=VALUE" for a flag
    Invalid,    // a letter the table does not hold
    BadValue,   // a value the option refuses (a width out of range, an empty file name)
};

struct OptRecord {
    OptMode mode = OptMode::View;
    int requestedMode = -1; // the last -V number before a fault; -1 when none was given
    std::string file;       // as -f named it; empty: tavrino.hlp
    bool info = false;      // --info: view an info manual
    std::string infoName;   // its name; empty: the dir file
    std::string language;   // as -L named it; empty: config.dez's or the locale's
    bool noMouse = false;
    bool resume = false;
    bool noState = false;
    bool find = false;
    std::string findText;
    std::string dumpName;
    bool strict = false;
    int width = 80;
    std::string reference;
    // The first of --help and --version, which are answered whatever else the
    // line holds.
    OptId answer = OptId::End;
    std::vector<char*> operands; // the NAME or the FILEs, in order
    // The first fault, the argument it is in, the option it names (a long
    // option as given up to '=', a letter) and the value concerned.
    OptFault fault = OptFault::None;
    std::string faultArg;
    std::string faultOption;
    std::string faultValue;
    int value = 0;
    std::vector<std::string> candidates; // of an ambiguous abbreviation
};

// Reads argv (argv[0] the program's name, a null entry last) by the table;
// true when no fault was found. Nothing is printed and nothing changes.
bool Opt_Scan(int argc, char* const* argv, OptRecord* out);
// The answer to a fault in the form GNU tools give, the line pointing at
// --help last; each line ends in '\n'. Empty for the classic faults, which the
// language file's usage text answers.
std::string Opt_FaultAnswer(const OptRecord& record);
// The text of --help, its option lines made from the table.
std::string Opt_HelpText();

// Language file numbers (MESSAGES) of the answers to bad options, each with
// built-in English for a file that lacks it.
enum OptText : int {
    OptText_Unknown = 60,    // %s the argument
    OptText_Ambiguous = 61,  // %s the option as given, %s the possibilities
    OptText_NeedsLong = 62,  // %s the long option
    OptText_NeedsShort = 63, // %s the letter
    OptText_NoValue = 64,    // %s the long option
    OptText_Invalid = 65,    // %s the letter
    OptText_BadValue = 66,   // %s the value, %s the option
    OptText_TryHelp = 67,    // no arguments
};
const char* Opt_Text(OptText number);

// The record of the last Opt_Parse.
extern OptRecord Options;

// Opt_Parse's results beyond 0: a classic fault, which the caller answers
// with the usage text; any other fault, already answered in full.
constexpr int Opt_BadClassic = -1;
constexpr int Opt_BadOther = -2;

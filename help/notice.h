// A line of the viewer's own above the help file's text: the help shown is
// not in the language the reader asked for. The intro page shows it first;
// a file without an intro page hands it to the top frame through the hook.
#pragma once

#include <string>

// The language file's number of the notice (%s the language asked for), with
// built-in English for a file that lacks it.
constexpr int HelpNotice_Number = 80;
extern const char* const HelpNotice_English;

// Sets the notice (empty: none) and where it goes without an intro page.
void HelpNotice_Set(const std::string& text);
const std::string& HelpNotice_Text();
using NoticeRoutine = void (*)(const char* text);
extern NoticeRoutine HelpNotice_TopFrame;
// The intro page's lines with the notice and an empty line before them, at
// most `cap` lines; the pointers stay valid while the notice and `lines` do.
void HelpNotice_IntroLines(char* const* lines, int cap, const char** out, int* count);
// Where there is no intro page: the top frame shows it, once per load.
void HelpNotice_WithoutIntro();

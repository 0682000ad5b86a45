// Shared set-up of the help engine's behaviour tests: message texts that name
// their table and number, a scratch directory for help files and indexes, a
// loader call as the navigation makes it, and the message boxes seen so far.
#pragma once

#include "help/help.h"
#include "support/fixture.h"

#include <string>
#include <vector>

class HelpTest : public HeadlessTest {
protected:
    void SetUp() override;

    // Writes a help file into the scratch directory and returns its path.
    std::string WriteHelp(const std::string& bytes, const std::string& name = "t.hlp");
    // Sets helpPath and loads, as the navigation does.
    int Load(const std::string& path);
    // The text of every message box shown since the screen came up, in order.
    std::vector<std::string> Boxes() const;
    // The names, offsets and line counts of the loaded screens.
    std::vector<std::string> Screens() const;
    std::vector<std::string> MenuTitles() const;

    // Removes the scratch directory's index, so a table's cases do not meet the
    // index an earlier case wrote.
    void ForgetIndex(const std::string& name = "t.cks");

    TempDir dir;
};

// A row's characters from a recorded refresh, as raw code page 437 bytes.
std::string CellsText(const Headless::Snapshot& s, int row, int col, int len);
void PushEnter();
void PushEsc();
void PushEnters(int n);

// The help file of the manual's example: load message, footer, a one-line
// intro, two menus and two screens, with CR LF line ends.
std::string SampleHelp();
// The byte position just after the first occurrence of `marker` in `text`.
int64_t After(const std::string& text, const std::string& marker);

// Pages opened from one another through their links: the chain of pages a
// reader went through from the first one, Back and Forward along it, and the
// top line and selected link of each page kept for the way back.
#pragma once

#include "help/help.h"

// The most pages Back goes through; the oldest is forgotten past it.
constexpr int Chain_Steps = 128;

// Shows the screen as a page, opened on a search for `pattern` (null: none)
// at line `line`, and the pages its links lead to, until the chain is closed:
// Dialog_Ok (Enter, Space) or Dialog_Esc (Esc, q).
int Chain_Show(HelpScreen* screen, const char* pattern, int line);

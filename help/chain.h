// Pages opened from one another through their links: the chain of pages a
// reader went through from the first one, Back and Forward along it, and the
// top line and selected link of each page kept for the way back.
#pragma once

#include "help/help.h"

// The most pages Back goes through; the oldest is forgotten past it.
constexpr int Chain_Steps = 128;

struct Reading;

// Shows the first page as Reading_Begin made it, and the pages its links and
// jumps lead to, until the chain is closed: Dialog_Ok (Enter, Space) or
// Dialog_Esc (Esc, q, or a help file that could not be read again).
int Chain_Show(const Reading& first);

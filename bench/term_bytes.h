// What the real program writes to its terminal when a page scrolls by one line,
// counted through a pseudo-terminal of 80x25 with TERM=xterm-256color.
#pragma once

#include <string>
#include <vector>

struct ScrollBytes {
    std::string error;       // empty when the run went through
    long idleKey = -1;       // bytes for a key that changes nothing (Up on the first line)
    std::vector<long> downs; // bytes for each Down, in order
    std::string firstDown;   // the bytes of the first Down, as sent
    long floor = 0;          // the changed row's characters and a minimal scroll sequence
    std::string floorParts;  // how the floor adds up
};

// Runs `program NAME` in a folder of its own holding a small generated help file
// and the language files from `dataDir`, opens a page longer than the screen,
// presses Up once on its first line, then Down `downs` times, then Esc.
ScrollBytes Term_MeasureScroll(const char* program, const char* dataDir, int downs);

// The bytes as C escapes, for printing.
std::string Term_Escaped(const std::string& bytes);

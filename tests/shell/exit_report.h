// What an exit path left behind, printed on standard error when a death-test
// child ends, so that the parent's EXPECT_EXIT pattern can check it.
#pragma once

#include "platform/platform.h"

#include <string>
#include <vector>

// Registers the report with atexit. `probes` are texts whose first appearance
// on any refresh is reported as "seen: <text>".
void ExitReport_Install(std::vector<std::string> probes = {});

// A row of a page as ASCII: characters outside printable ASCII (the frame
// glyphs) show as '#', so patterns can count columns.
std::string ExitReport_Row(const Cell* page, int row, int cols);

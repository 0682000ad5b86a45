// What the backends need of the text-file layer beyond the platform services.
#pragma once

// Abandons every replacement still being written: the old files stay and the
// temporary files go. For the ways out that skip atexit (an ending signal
// re-raised with its default action).
void File_AbandonAll();

// Whether replacements are written as files with no name until the commit
// (the default, where the system has them) or always as named temporary
// files, as on systems without them; for the tests of both ways.
void File_UseUnnamedTemps(bool use);

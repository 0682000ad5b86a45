// What the backends need of the text-file layer beyond the platform services.
#pragma once

// Abandons every replacement still being written: the old files stay and the
// temporary files go. For the ways out that skip atexit (an ending signal
// re-raised with its default action).
void File_AbandonAll();

// The start-up state of the help engine's message texts, for a fresh run.
#pragma once

// Empties HelpText, clears `initialized` and gives every slot the table number
// the start-up passes, as before InitHelp_Messages first ran.
void Help_ResetTexts();

// The key help: a short page of the keys that work where the person is,
// shown over the screen; closing it puts the screen back as it was.
#pragma once

#include <string>
#include <vector>

enum class KeyHelpPlace { Page, Menu, List };

// Shows the key help until it is closed. Asked again while it is up (its own
// page has the keys too), it does nothing.
void KeyHelp_Show(KeyHelpPlace place);
// The lines of the key help, as it shows them.
std::vector<std::string> KeyHelp_Lines(KeyHelpPlace place);

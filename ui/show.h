// UTF-8 text views into window cells: the window calls take terminated
// strings, the UI holds views of its texts.
#pragma once

#include <string>
#include <string_view>

struct Window;

// Win_PutString, Win_PutText and Win_Title over a view.
int Show_PutString(Window* w, std::string_view text);
int Show_PutText(Window* w, std::string_view text);
int Show_Title(Window* w, std::string_view title);

/*
 * Copies each view into a temporary string for its terminator; a NUL inside the view ends the text
 * early.
 */
#include "ui/show.h"

#include "screen/win.h"

int Show_PutString(Window* w, std::string_view text) {
    return Win_PutString(w, std::string(text).c_str());
}

int Show_PutText(Window* w, std::string_view text) {
    return Win_PutText(w, std::string(text).c_str());
}

int Show_Title(Window* w, std::string_view title) {
    return Win_Title(w, std::string(title).c_str());
}

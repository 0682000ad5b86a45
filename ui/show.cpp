#include "ui/show.h"

#include "base/text.h"
#include "screen/win.h"

std::string Show_Cells(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        TextCluster c = Text_NextCluster(text, pos);
        std::string_view run = text.substr(pos, c.bytes);
        pos += c.bytes;
        std::string bytes;
        if (Text_AppendAsCp437(&bytes, run)) {
            out += bytes;
        } else if (c.width > 0) {
            out.append(static_cast<size_t>(c.width), '?');
        }
    }
    return out;
}

int Show_PutString(Window* w, std::string_view text) {
    return Win_PutString(w, Show_Cells(text).c_str());
}

int Show_PutText(Window* w, std::string_view text) {
    return Win_PutText(w, Show_Cells(text).c_str());
}

int Show_Title(Window* w, std::string_view title) { return Win_Title(w, Show_Cells(title).c_str()); }

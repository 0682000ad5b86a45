#include "ui/msg.h"

#include "platform/platform.h"

int Msg_ShowArgs(const char* format, const MsgArg* args, int count) {
    std::string text = Msg_Format(format, args, count) + "\n";
    Plat_ConsoleOut(text.c_str());
    return 0;
}

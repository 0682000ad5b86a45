// The menu walk and the pager driven by the fuzzer's keys over a help file of
// its own: the input is the help file, a line "@@KEYS@@", then one byte per
// key (Fuzz_PushKeys). After the keys the queue answers Esc for ever, so every
// menu and page closes. A line "@@TOPIC@@" after the keys names a screen shown
// directly afterwards, as a name on the command line would. After a line
// "@@CHANGED@@" following that name comes a new text of the help file, written
// over it in place between the walk and the screen, as an editor saving the
// file while it is open does.
#include "help/help.h"
#include "platform/headless/headless.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Headless::ClearRefreshes();
    Headless::ClearConsole();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view afterHelp;
    std::string_view help = Fuzz_Split(all, "@@KEYS@@", &afterHelp);
    std::string_view topic;
    std::string_view keys = Fuzz_Split(afterHelp, "@@TOPIC@@", &topic);
    // Each run loads by the full pass, as the previous input's index would only
    // be refused; the loads through an index are fuzz_help's and fuzz_index's.
    Fuzz_Remove("walk.cks");
    std::string path = Fuzz_WriteText("walk.hlp", help);
    Fuzz_PushKeys(keys);
    Help_Run(path.c_str(), 0);
    std::string_view changed;
    bool changes = false;
    topic = Fuzz_Split(topic, "@@CHANGED@@", &changed, &changes);
    if (changes) Fuzz_WriteText("walk.hlp", changed);
    std::string name(topic.substr(0, topic.find('\n')));
    Help_RunTopic(name.empty() ? "Colours" : name.c_str(), path.c_str());
    Help_Free();
    Fuzz_DrainKeys();
    Headless::ClearRefreshes();
    return 0;
}

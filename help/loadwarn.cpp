// The warnings of one load, counted in one place so that no kind of warning can
// flood the screen with boxes that each wait for a key.
#include "help/loadwarn.h"

#include "help/help.h"

#include "base/result.h"
#include "lang/lang.h"

LoadWarnRecord LoadWarnings;

namespace {

// The box that counts the warnings of a kind not shown: its MESSAGES number
// and the English text used when the language file lacks it.
struct Summary {
    int number;
    const char* english;
};

const Summary Summaries[LoadWarn_Kinds] = {
    {Messages_MoreTooWide, "... and %ld more lines wider than the %d columns a screen can show."},
    {Messages_MoreMenus, "... and %ld more menus among the screens, skipped as well."},
    {Messages_MoreNameLines, "... and %ld more screens whose name line was not found again."},
    // The index check stops at its first mismatch: one box a load at most.
    {0, nullptr},
    {Messages_MoreOrphans, "... and %ld more screens that no menu item names."},
};

int KindOf(LoadWarning kind) { return static_cast<int>(kind); }

void ShowSummary(LoadWarning kind) {
    const Summary& s = Summaries[KindOf(kind)];
    long more = static_cast<long>(LoadWarnings.more[KindOf(kind)]);
    if (s.number == 0 || more == 0) return;
    const char* text = Help_MessageOr(s.number, s.english);
    if (kind == LoadWarning::LineTooWide) {
        LoadWarn_Closed(Msg_Show(text, more, Help_WidthAllowed()));
    } else {
        LoadWarn_Closed(Msg_Show(text, more));
    }
}

} // namespace

void LoadWarn_Begin() { LoadWarnings = LoadWarnRecord{}; }

bool LoadWarn_Admit(LoadWarning kind) {
    if (LoadWarnings.silenced) return false;
    int k = KindOf(kind);
    if (LoadWarnings.shown[k] < LoadWarn_BoxesPerKind || Summaries[k].number == 0) {
        LoadWarnings.shown[k]++;
        return true;
    }
    LoadWarnings.more[k]++;
    return false;
}

void LoadWarn_Closed(int msgResult) {
    if (msgResult == Dialog_Esc) LoadWarnings.silenced = true;
}

void LoadWarn_Finish() {
    for (int k = 0; k < LoadWarn_Kinds && !LoadWarnings.silenced; ++k) {
        ShowSummary(static_cast<LoadWarning>(k));
    }
}

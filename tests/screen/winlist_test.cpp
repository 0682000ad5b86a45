/*
 * Covers two linked lists of windows. The pop-up stack puts new entries at its head; each holds
 * the picture that lay under a pop-up, and a pop shows that picture again and removes the entry.
 * The persistent list adds at its tail and draws nothing. Tests compare copies of the text page
 * taken before and after, and the last one looks at both lists from inside the fatal exit that
 * follows a failed node allocation.
 */
#include "base/fatal.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "shell/shell.h"
#include "support.h"
#include "support/fixture.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

class WinListTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

using Page = std::vector<Cell>;

// Returns a copy, because the emulated page goes on changing. Comparing two copies compares whole
// cells, so a wrong colour counts as well as a wrong character.
Page CurrentPage() {
    const Cell* page = Headless::Page();
    return Page(page, page + Headless::PageRows() * Headless::PageCols());
}

// Shows a menu-like window over a rectangle and returns its save-under window,
// as the pop-up menu does before it pushes it.
Window* ShowOver(int rows, int cols, int top, int left, char fill) {
    // Must come before the refresh below: it saves what is on the screen now, and afterwards that
    // would be the menu itself.
    Window* saved = Win_OpenOver(rows, cols, top, left);
    Window* shown = Win_Open(rows, cols, top, left);
    FillWindow(shown, fill);
    Win_Frame(shown);
    Win_Refresh(shown);
    // The menu's picture stays on the page after its window is gone; only the saved window can
    // bring back what was there.
    Win_Free(shown);
    return saved;
}

TEST_F(WinListTest, PopsRestoreThePictureOneLayerAtATime) {
    Window* base = Win_Open(0, 0, 0, 0);
    ASSERT_NE(base, nullptr);
    FillWindow(base, '.');
    Win_Goto(base, 3, 4);
    Win_Refresh(base);
    Win_Free(base);
    Page beforeA = CurrentPage();

    Window* underA = ShowOver(8, 30, 6, 10, 'a');
    ASSERT_NE(underA, nullptr);
    EXPECT_EQ(Popup_Push(underA), 0);
    Page beforeB = CurrentPage();
    // Overlaps the first pop-up, so its saved picture holds part of 'a' and part of the base.
    // Popping in the other order would restore the wrong cells.
    Window* underB = ShowOver(8, 30, 7, 15, 'b');
    ASSERT_NE(underB, nullptr);
    EXPECT_EQ(Popup_Push(underB), 0);
    ASSERT_EQ(PopupStack->window, underB);
    ASSERT_EQ(PopupStack->next->window, underA);
    // Without a visible change here, the equality after the pop would prove nothing.
    EXPECT_NE(CurrentPage(), beforeB);

    // The save-under windows are not freed by the test, as the stack takes them over when they are
    // pushed.
    EXPECT_EQ(Popup_Pop(), 0);
    EXPECT_EQ(CurrentPage(), beforeB);
    ASSERT_NE(PopupStack, nullptr);
    EXPECT_EQ(PopupStack->window, underA);
    EXPECT_EQ(PopupStack->next, nullptr);

    EXPECT_EQ(Popup_Pop(), 0);
    EXPECT_EQ(CurrentPage(), beforeA);
    EXPECT_EQ(PopupStack, nullptr);
    EXPECT_TRUE(std::equal(beforeA.begin(), beforeA.end(), VideoState.screenImage->cells));
}

TEST_F(WinListTest, PopOfAnEmptyStackChangesNothing) {
    Page before = CurrentPage();
    // An empty stack is no error: the result is 0, as for a real pop.
    EXPECT_EQ(Popup_Pop(), 0);
    EXPECT_EQ(PopupStack, nullptr);
    EXPECT_TRUE(Headless::Refreshes().empty());
    EXPECT_EQ(CurrentPage(), before);
}

TEST_F(WinListTest, PersistentListAppendsAtTheEnd) {
    Window* a = Win_Open(1, 1, 0, 0);
    Window* b = Win_Open(1, 1, 1, 1);
    Window* c = Win_Open(1, 1, 2, 2);
    EXPECT_EQ(WinList_Add(a), 0);
    ASSERT_NE(PersistList, nullptr);
    EXPECT_EQ(PersistList->window, a);
    EXPECT_EQ(PersistList->next, nullptr);
    EXPECT_EQ(WinList_Add(b), 0);
    EXPECT_EQ(WinList_Add(c), 0);
    ASSERT_NE(PersistList->next, nullptr);
    EXPECT_EQ(PersistList->window, a);
    EXPECT_EQ(PersistList->next->window, b);
    ASSERT_NE(PersistList->next->next, nullptr);
    EXPECT_EQ(PersistList->next->next->window, c);
    EXPECT_EQ(PersistList->next->next->next, nullptr);
    EXPECT_TRUE(Headless::Refreshes().empty()) << "registering shows nothing";
    // Unlike the stack, the list leaves its windows to the caller.
    Win_Free(a);
    Win_Free(b);
    Win_Free(c);
}

// The lists as they stood before the failed call, checked from inside the
// fatal exit (the death test's child is the only process that sees them).
WinLink* stackBefore = nullptr;
WinLink* listBefore = nullptr;

// The same head and no second node mean that nothing was linked in at either end. The text goes to
// stderr, since that is where the death test looks for its pattern.
void ReportLists() {
    bool same = PopupStack == stackBefore && PopupStack->next == nullptr &&
                PersistList == listBefore && PersistList->next == nullptr;
    std::fprintf(stderr, "lists at the fatal exit: %s\n", same ? "unchanged" : "changed");
}

TEST_F(WinListTest, NoMemoryForANodeEndsTheProgram) {
    Window* w = Win_Open(2, 2, 0, 0);
    Window* saved = Win_Open(2, 2, 0, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(saved, nullptr);
    // One entry in each list, which is what the null next pointers in ReportLists stand for.
    Popup_Push(saved);
    WinList_Add(w);
    stackBefore = PopupStack;
    listBefore = PersistList;
    EXPECT_EXIT(
        {
            FatalHook = ReportLists;
            Headless::FailAllocation(1, true);
            Popup_Push(w);
        },
        testing::ExitedWithCode(1), "lists at the fatal exit: unchanged\n");
    // The first failure happened in a child process, so the lists, the hook and the allocator here
    // are as they were and the same setup serves again.
    EXPECT_EXIT(
        {
            FatalHook = ReportLists;
            Headless::FailAllocation(1, true);
            WinList_Add(w);
        },
        testing::ExitedWithCode(1), "lists at the fatal exit: unchanged\n");
    Win_Free(w);
}

} // namespace

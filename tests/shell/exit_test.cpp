#include "base/fatal.h"
#include "base/str.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "shell/exit_report.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "ui/key.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::ExitedWithCode;

class ShellExitTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Plat_SetBreakRoutine(nullptr);
    }
    void TearDown() override {
        Plat_SetBreakRoutine(nullptr);
        HeadlessTest::TearDown();
    }
    // The screen of a run: started in mode 2, switched to 3 as -V3 asks, the
    // cursor hidden, something drawn.
    void RunningScreen() {
        VideoState.requestedMode = 3;
        StartScreen(2);
        Scr_CursorShape(8, 8);
        std::memset(VideoState.background->cells, 'x', 2);
        Win_Refresh(VideoState.background);
    }
};

// ---- Str_Dup ------------------------------------------------------------------------

TEST_F(ShellExitTest, StrDupMakesAnOwnedCopy) {
    for (const char* text : {"", "tavrino.hlp", "a longer text with blanks\tand a tab"}) {
        char* copy = Str_Dup(text);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, text);
        EXPECT_STREQ(copy, text);
        Plat_Free(copy);
    }
}

TEST_F(ShellExitTest, StrDupGivesNullWhenMemoryIsShort) {
    Headless::FailAllocation(1);
    EXPECT_EQ(Str_Dup("lost"), nullptr);
    char* next = Str_Dup("kept");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next, "kept");
    Plat_Free(next);
}

// ---- The out-of-memory report ---------------------------------------------------------

TEST_F(ShellExitTest, MemReportWritesItsThreeLines) {
    Mem_Report();
    EXPECT_EQ(Headless::ConsoleOut(), "\nOut of Memory.     \n"
                                      "\nMemory available = 65535.    "
                                      "\nNumber of 4000 byte blocks left = 16.    ");
    Headless::ClearConsole();

    // With the heap exhausted both figures drop to nothing.
    Headless::FailAllocation(1, true);
    EXPECT_EQ(Plat_Alloc(16), nullptr);
    Mem_Report();
    EXPECT_EQ(Headless::ConsoleOut(), "\nOut of Memory.     \n"
                                      "\nMemory available = 0.    "
                                      "\nNumber of 4000 byte blocks left = 0.    ");
    EXPECT_EQ(Headless::ConsoleErr(), "");
}

// ---- Fatal_Exit -----------------------------------------------------------------------

TEST_F(ShellExitTest, FatalExitReportsClosesTheScreenAndEndsWithOne) {
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            Fatal_Exit();
        },
        ExitedWithCode(1),
        "^\nOut of Memory\\.     \n\nMemory available = [0-9]+\\.    \n"
        "Number of 4000 byte blocks left = [0-9]+\\.    \n"
        // Mode back to the start, the cursor left hidden, the screen not blanked.
        "exit: mode=2 cursor=8,8 speaker=off screen=drawn background=closed dry=0 left=0\n");
}

TEST_F(ShellExitTest, FatalExitCallsTheHookWhileTheScreenIsUp) {
    EXPECT_EXIT(
        {
            RunningScreen();
            FatalHook = [] {
                Plat_ConsoleOut(VideoState.background != nullptr ? "hook: screen up\n"
                                                                 : "hook: no screen\n");
            };
            Fatal_Exit();
        },
        ExitedWithCode(1), "^hook: screen up\n$");
}

// A standard container that cannot grow ends the run as the program's own
// allocations do, with the report and exit code 1, not in std::terminate.
TEST_F(ShellExitTest, ExhaustedContainerEndsAsFatalExitDoes) {
    if (SanitizerBuild()) GTEST_SKIP() << "the sanitizer's allocator ends the run itself";
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            Mem_CatchNew();
            std::vector<char> huge;
            huge.reserve(size_t{1} << 46);
            // The address leaves the function, so no optimiser can drop the request.
            char granted[48];
            std::snprintf(granted, sizeof granted, "granted at %p\n",
                          static_cast<void*>(huge.data()));
            Plat_ConsoleOut(granted);
        },
        ExitedWithCode(1),
        "^\nOut of Memory\\.     \n.*exit: mode=2 cursor=8,8 speaker=off screen=drawn");
}

// An allocation that fails on the way out enters Fatal_Exit again (the
// new-handler calls it): that entry ends the run at once with code 1, without
// a second report, however the first one was reached.
TEST_F(ShellExitTest, FatalExitEnteredAgainEndsAtOnce) {
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            FatalHook = [] {
                Mem_Report();
                Fatal_Exit();
            };
            Fatal_Exit();
        },
        ExitedWithCode(1),
        // No atexit work: the way out that allocates nothing skips it.
        "^\nOut of Memory\\.     \n\nMemory available = [0-9]+\\.    \n"
        "Number of 4000 byte blocks left = [0-9]+\\.    $");
    EXPECT_EXIT(
        {
            RunningScreen();
            CloseHook = [] {
                Plat_ConsoleOut("closing\n");
                Fatal_Exit();
            };
            Fatal_Exit();
        },
        ExitedWithCode(1), "^\nOut of Memory\\.     \n.*left = [0-9]+\\.    closing\n$");
}

// The report that needs memory the heap no longer has: the new-handler runs
// Fatal_Exit from inside the report, and the run still ends with code 1.
TEST_F(ShellExitTest, AnAllocationFailingInTheReportEndsWithOne) {
    if (SanitizerBuild()) GTEST_SKIP() << "the sanitizer's allocator ends the run itself";
    EXPECT_EXIT(
        {
            RunningScreen();
            Mem_CatchNew();
            FatalHook = [] {
                Mem_Report();
                std::vector<char> huge;
                huge.reserve(size_t{1} << 46);
                Plat_ConsoleOut(huge.data() == nullptr ? "none\n" : "granted\n");
            };
            Fatal_Exit();
        },
        ExitedWithCode(1), "^\nOut of Memory\\.     \n.*left = [0-9]+\\.    $");
}

TEST_F(ShellExitTest, FatalExitBeforeTheScreenLeavesTheModeAlone) {
    EXPECT_EXIT(
        {
            ExitReport_Install();
            Fatal_Exit();
        },
        ExitedWithCode(1), "Out of Memory.*exit: mode=3 cursor=none speaker=off screen=none");
}

// ---- Ways out caught in the process, as the fuzz targets take them ----------------

struct Ended {
    int code;
};

[[noreturn]] void ThrowEnded(int code) { throw Ended{code}; }

// The code the way out was given, or -1 when `run` returned.
template <class F> int CaughtExit(F run) {
    try {
        run();
    } catch (const Ended& e) {
        return e.code;
    }
    return -1;
}

class CaughtExitTest : public ShellExitTest {
protected:
    void SetUp() override {
        ShellExitTest::SetUp();
        Headless::SetExitRoutine(ThrowEnded);
    }
    void TearDown() override {
        Headless::SetExitRoutine(nullptr);
        Hooks_Reset();
        ShellExitTest::TearDown();
    }
};

// Both ways out reach the routine with their codes, and, as the process's
// end would, leave no temporary file of a replacement cut off behind.
TEST_F(CaughtExitTest, BothWaysOutGiveTheirCodesAndDropTheTemporaries) {
    std::string dir = testing::TempDir() + "caught-exit";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string target = dir + "/index.cks";
    for (int way = 0; way < 2; ++way) {
        TextOut* out = File_CreateReplace(target.c_str());
        ASSERT_NE(out, nullptr);
        File_Write(out, "half an index\n");
        int code = CaughtExit([way] {
            if (way == 0) Plat_Exit(3);
            Plat_FatalEnd(1);
        });
        EXPECT_EQ(code, way == 0 ? 3 : 1);
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "way " << way;
        File_AbandonReplace(out); // the record, which the process's end would take
    }
    std::filesystem::remove_all(dir);
}

// Entered again, Fatal_Exit goes straight out without a second report; once
// the hooks are put back as at the start, it reports again, so every run in
// one process starts as a new program does.
TEST_F(CaughtExitTest, HooksResetLetsTheNextFatalExitReport) {
    const std::string report = "\nOut of Memory.     \n";
    auto reports = [&report] {
        std::string out = Headless::ConsoleOut();
        int n = 0;
        for (size_t at = out.find(report); at != std::string::npos; at = out.find(report, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(CaughtExit([] { Fatal_Exit(); }), 1);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(CaughtExit([] { Fatal_Exit(); }), 1);
    EXPECT_EQ(reports(), 1);
    Hooks_Reset();
    EXPECT_EQ(CaughtExit([] { Fatal_Exit(); }), 1);
    EXPECT_EQ(reports(), 2);
}

// ---- Break routines -------------------------------------------------------------------

TEST_F(ShellExitTest, BreakAbortBlanksTheScreenAndRestoresEverything) {
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            Break_Abort();
        },
        ExitedWithCode(1),
        "^\nexit: mode=2 cursor=6,7 speaker=off screen=blank background=closed dry=0 left=0\n");
}

TEST_F(ShellExitTest, BreakSetHandlerArmsBothTheSignalAndCtrlC) {
    Break_SetHandler(Break_Abort);
    EXPECT_EQ(BreakHook, Break_Abort);

    // SIGINT while waiting for a key.
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            Headless::PushBreak();
            Key_Get();
        },
        ExitedWithCode(1), "exit: mode=2 cursor=6,7 speaker=off screen=blank");

    // Ctrl-C typed at a prompt.
    EXPECT_EXIT(
        {
            RunningScreen();
            ExitReport_Install();
            Headless::PushKey(3, 46);
            Key_Get();
        },
        ExitedWithCode(1), "exit: mode=2 cursor=6,7 speaker=off screen=blank");
}

TEST_F(ShellExitTest, BreakInitIgnoresTheSignal) {
    Break_Init();
    Headless::PushBreak();
    Headless::PushKey('a', 30);
    Key_Get();
    EXPECT_EQ(Key_Get(), 'a');
    EXPECT_EQ(BreakHook, Break_Ignore);
    // A Ctrl-C is an ordinary key until the abort is armed.
    Headless::PushKey(3, 46);
    Key_Get();
    Headless::PushKey('b', 48);
    EXPECT_EQ(Key_Get(), 'b');
}

} // namespace

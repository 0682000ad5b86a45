// The loader's results do not depend on how the file is read: generated help
// files with every kind of line end, TABs, long lines, lone CRs, NUL bytes and
// a Ctrl-Z load to the same records by the full pass and from the index it
// wrote, and the full pass warns of exactly the lines that a plain line-by-line
// reading of the file finds too wide.
#include "help/support.h"

#include "base/str.h"
#include "platform/platform.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Generated {
    std::string bytes;
    std::vector<std::string> names; // of the screens, in file order
    std::set<std::string> named;    // by items
};

// A text line of random bytes; never a keyword, never starting with a colon
// that could make one.
std::string TextLine(std::mt19937& rng) {
    static const char pool[] = "abcdefghij klmnop:::\t\t\r\x01\xe9";
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof pool) - 2);
    int k = kind(rng);
    size_t length = k < 12   ? static_cast<size_t>(rng() % 70)
                    : k < 18 ? 70 + rng() % 30
                             : 240 + rng() % 300;
    std::string line = "x";
    while (line.size() < length) line.push_back(pool[pick(rng)]);
    if (k == 5) line[line.size() / 2] = '\0';
    return line;
}

Generated Generate(unsigned seed, int screens) {
    std::mt19937 rng(seed);
    Generated g;
    auto end = [&rng] { return rng() % 3 == 0 ? std::string("\r\n") : std::string("\n"); };
    std::vector<std::string> names;
    for (int i = 0; i < screens; ++i) {
        // Every tenth screen repeats an earlier name.
        names.push_back(i % 10 == 9 ? names[static_cast<size_t>(i) / 2]
                                    : "Screen " + std::to_string(i));
    }
    std::string& b = g.bytes;
    b += "A generated file" + end() + "::LAST_LINE" + end() + "Footer" + end();
    // The top menu names the chapters; each chapter names up to 30 screens,
    // all but every seventh.
    std::vector<std::vector<std::string>> chapters(1);
    for (int i = 0; i < screens; ++i) {
        if (chapters.back().size() == 30) chapters.emplace_back();
        if (i % 7 == 3) continue;
        chapters.back().push_back(names[static_cast<size_t>(i)]);
    }
    b += "::MENU" + end() + "Top" + end() + "Leave" + end();
    for (size_t c = 0; c < chapters.size(); ++c) b += "Chapter " + std::to_string(c) + end();
    for (size_t c = 0; c < chapters.size(); ++c) {
        b += "::MENU" + end() + "Chapter " + std::to_string(c) + end() + "Back" + end();
        for (const std::string& n : chapters[c]) {
            b += n + end();
            g.named.insert(n);
        }
    }
    for (int i = 0; i < screens; ++i) {
        b += "::SCREEN" + end() + names[static_cast<size_t>(i)] + end();
        int lines = static_cast<int>(rng() % 25);
        for (int l = 0; l < lines; ++l) b += TextLine(rng) + end();
    }
    g.names = names;
    if (seed % 2 == 0) {
        b += "::END" + end() + "after the end\n";
    } else {
        b += "the last line\x1a"
             "after a Ctrl-Z\n";
    }
    return g;
}

// The width warnings as the loader's rules give them, from a plain reading
// of the file: every line counts, the name line after ::SCREEN is not
// measured, and the pass stops at ::END.
std::vector<std::string> ExpectedWidthBoxes(const std::string& path, int allowed) {
    TextFile* f = File_OpenRead(path.c_str());
    std::vector<std::string> boxes;
    char line[Help_LineSize];
    long number = 0, wide = 0;
    bool screens = false, nameNext = false;
    while (File_ReadLine(f, line, Help_LineSize - 1)) {
        ++number;
        Str_CutLineEnd(line);
        bool measured = !nameNext;
        nameNext = false;
        if (std::string(line) == "::SCREEN") {
            screens = true;
            nameNext = true;
        }
        if (measured && Str_DisplayWidth(line) > allowed) {
            if (++wide <= 3)
                boxes.push_back("M19 " + std::to_string(number) + " " + path + " " +
                                std::to_string(allowed));
        }
        if (screens && std::string(line) == "::END") break;
    }
    File_Close(f);
    if (wide > 3) {
        boxes.push_back("... and " + std::to_string(wide - 3) + " more lines wider than the " +
                        std::to_string(allowed) + " columns a screen can show.");
    }
    return boxes;
}

class DiffTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        StartScreen();
    }

    struct Start {
        int result;
        std::vector<std::string> screens, menus, boxes;
    };

    // One start, with an Enter for each box it is to show.
    Start Run(const std::string& path, size_t boxes) {
        Headless::ClearRefreshes();
        PushEnters(static_cast<int>(boxes));
        Start s{Load(path), Screens(), {}, {}};
        for (HelpMenu* m = HelpState.menuHead; m != nullptr; m = m->next) {
            std::string text = m->title;
            for (int i = 0; i < Help_MenuItems && m->items[i] != nullptr; ++i)
                text += "|" + std::string(m->items[i]);
            s.menus.push_back(text);
        }
        s.boxes = Boxes();
        Help_Release();
        return s;
    }
};

// The first screen of a name an item names is referenced; every other screen
// draws a box, M11 when its name is shared.
std::vector<std::string> OrphanBoxes(const Generated& g) {
    std::map<std::string, int> uses;
    for (const std::string& n : g.names) uses[n]++;
    std::set<std::string> seen;
    std::vector<std::string> boxes;
    long orphans = 0;
    for (const std::string& n : g.names) {
        bool referenced = g.named.count(n) > 0 && seen.insert(n).second;
        if (!referenced && ++orphans <= 3) boxes.push_back((uses[n] > 1 ? "M11 " : "M12 ") + n);
    }
    if (orphans > 3)
        boxes.push_back("... and " + std::to_string(orphans - 3) +
                        " more screens that no menu item names.");
    return boxes;
}

TEST_F(DiffTest, FullPassAndIndexStartGiveTheSameRecords) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ForgetIndex();
        Generated g = Generate(seed, 200 + static_cast<int>(seed) * 80);
        std::string path = WriteHelp(g.bytes);
        ASSERT_GT(g.bytes.size(), 3u << 16) << "the file spans several read buffers";
        std::vector<std::string> wide = ExpectedWidthBoxes(path, Help_WidthAllowed());
        ASSERT_EQ(wide.size(), 4u) << "the files have many lines too wide";
        Start full = Run(path, wide.size());
        ASSERT_EQ(full.result, 0);
        EXPECT_EQ(full.boxes, wide);
        EXPECT_EQ(full.screens.size(), g.names.size());
        std::string index = dir.Read("t.cks");
        std::vector<std::string> orphans = OrphanBoxes(g);
        Start indexed = Run(path, orphans.size());
        ASSERT_EQ(indexed.result, 0);
        EXPECT_EQ(indexed.screens, full.screens);
        EXPECT_EQ(indexed.menus, full.menus);
        EXPECT_EQ(indexed.boxes, orphans);
        EXPECT_EQ(dir.Read("t.cks"), index) << "an index that fits is not written again";
        EXPECT_EQ(Headless::KeysLeft(), 0u);
        EXPECT_EQ(Headless::DryReads(), 0);
    }
}

} // namespace

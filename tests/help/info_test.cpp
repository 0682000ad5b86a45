// The info reader over hand-made manuals in the documented format: telling an
// info file by its content, gzip, split manuals, the tag table, menus,
// references, index entries, the encoding, finding a manual, the help file
// made of a manual and what the help engine makes of that.
#include "help/goto.h"
#include "help/info.h"
#include "help/infocheck.h"
#include "help/infohelp.h"
#include "help/infonav.h"
#include "help/links.h"
#include "help/support.h"

#include "platform/platform.h"
#include "screen/video.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <zlib.h>

namespace {

// Opens in binary so that separator bytes, NULs and gzip data arrive unchanged. A fixture that
// can't be opened gives an empty string and no error here, so a wrong name shows up as a failed
// comparison in the calling test.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath("info/" + name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Uses EXPECT rather than ASSERT because the function returns a value, and gtest's ASSERT macros
// only work in functions returning void. After a failed read the caller still gets the manual as
// Info_Read left it, and the recorded failure carries the path and the reason.
InfoManual ReadManual(const std::string& path) {
    InfoManual m;
    std::string why;
    EXPECT_TRUE(Info_Read(path.c_str(), &m, &why)) << path << ": " << why;
    return m;
}

// Hands back a reference into m.nodes, so the manual has to outlive it: pass a named manual, not a
// temporary.
const InfoNode& NodeNamed(const InfoManual& m, const std::string& name) {
    int i = Info_FindNode(m, name);
    EXPECT_GE(i, 0) << "no node " << name;
    // Static because a reference to it may be returned. An unknown name then fails the test
    // through the EXPECT above, and the caller reads empty fields instead of indexing with -1.
    static const InfoNode none;
    return i < 0 ? none : m.nodes[i];
}

std::vector<std::string> NodeNames(const InfoManual& m) {
    std::vector<std::string> names;
    for (const InfoNode& n : m.nodes) names.push_back(n.name);
    return names;
}

// Makes one complete gzip member in memory. Two results joined together form a valid stream of two
// members, which the decompression test relies on.
std::string Gzip(const std::string& bytes) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper; with MAX_WBITS at 15 the argument is 31.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2, since it depends on the wrapper chosen there. A
    // buffer of that size lets the single deflate call with Z_FINISH complete without a loop.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    // zlib declares next_in without const unless built otherwise, hence the cast; deflate only
    // reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The bound is an upper limit, so the string is cut to the bytes really written. Otherwise NUL
    // padding would follow the gzip trailer.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Points XDG_CACHE_HOME into the scratch directory for the length of a test, so help files made
// from manuals don't land in the user's cache and no test meets a copy left by an earlier run.
class InfoTest : public HelpTest {
protected:
    // The base class goes first because the cache path is built from its scratch directory.
    void SetUp() override {
        HelpTest::SetUp();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // the setenv below.
        savedCache_ = cache != nullptr ? cache : "";
        hadCache_ = cache != nullptr;
        setenv("XDG_CACHE_HOME", dir.File("cache").c_str(), 1);
    }
    // Puts the variable back as it was, removing it if it was not set before. An unset variable
    // and one set to nothing are different states, which is why the flag is kept beside the text.
    void TearDown() override {
        if (hadCache_) {
            setenv("XDG_CACHE_HOME", savedCache_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        HelpTest::TearDown();
    }
    // A fixture copied into the scratch directory (so the cache is the test's own).
    std::string Copy(const std::string& name) {
        dir.Write(name, ReadFixture(name));
        return dir.File(name);
    }

    // Means something only while hadCache_ is true; an unset variable leaves it empty too.
    std::string savedCache_;
    bool hadCache_ = false;
};

// ---- Telling an info file ---------------------------------------------------------

TEST_F(InfoTest, AnInfoFileIsToldByItsContentNotItsName) {
    // Each refused case breaks one condition: the separator has to stand at the start of a line,
    // and a node header or an indirect table has to follow it. The header fields may be parted by
    // tabs as well as by commas, as the dir case shows.
    struct Case {
        const char* what;
        std::string bytes;
        bool info;
    } cases[] = {
        {"a manual", ReadFixture("plain.info"), true},
        {"a dir file with tabs", "Preamble\n\x1f\nFile: dir\tNode: Top\tThe top\n\n* Menu:\n",
         true},
        {"a main file of a split manual", "Pre\n\x1f\nIndirect:\nx.info-1: 10\n", true},
        {"a help file", "::MENU\nTop\nLeave\n::SCREEN\nA\ntext\n::END\n", false},
        {"a header line without a separator", "File: a,  Node: Top\ntext\n", false},
        {"a separator inside a line", "text \x1f\nFile: a,  Node: Top\n", false},
        {"a separator before no node", "\x1f\nJust text: here\n", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Info_LooksLike(c.bytes), c.info) << c.what;

    // The two files carry each other's kind of name, so a check that looked at the extension would
    // get both wrong. The gzip one also shows that the content is judged after decompression.
    std::string hlp = WriteHelp("::MENU\nTop\nLeave\n::SCREEN\nA\nx\n::END\n", "manual.info");
    std::string gz = dir.File("renamed.hlp");
    dir.Write("renamed.hlp", ReadFixture("plain.info.gz"));
    EXPECT_FALSE(Info_IsInfoFile(hlp.c_str())) << "a help file named .info";
    EXPECT_TRUE(Info_IsInfoFile(gz.c_str())) << "a gzip manual named .hlp";
}

TEST_F(InfoTest, GzipIsUndoneMembersAndAllAndADamagedStreamIsRefused) {
    std::string plain = ReadFixture("plain.info"), out, why;
    ASSERT_TRUE(Info_Decompress(ReadFixture("plain.info.gz"), &out, &why)) << why;
    EXPECT_EQ(out, plain);

    // inflate reports the end of the stream at the end of each member, so a reader that stopped
    // there would return only "first ". The expected text proves that it goes on with the
    // remaining input.
    ASSERT_TRUE(Info_Decompress(Gzip("first ") + Gzip("second"), &out, &why)) << why;
    EXPECT_EQ(out, "first second");

    // Half a stream still starts with a good gzip header, so the failure can only be noticed while
    // inflating. It has to be reported with a reason, not passed off as a shorter manual.
    std::string broken = ReadFixture("plain.info.gz");
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(Info_Decompress(broken, &out, &why));
    EXPECT_FALSE(why.empty());

    // Bytes without a gzip header come through unchanged and count as success, so callers need not
    // ask first whether a file is compressed.
    ASSERT_TRUE(Info_Decompress("not compressed", &out, &why));
    EXPECT_EQ(out, "not compressed");
}

// ---- Nodes, menus, references, index entries ------------------------------------

TEST_F(InfoTest, NodesCarryTheirHeaderFieldsAndTextWithoutTheHeaderLine) {
    InfoManual m = ReadManual(FixturePath("info/plain.info"));
    EXPECT_EQ(NodeNames(m), (std::vector<std::string>{"Top", "Intro", "Usage", "Index"}));
    const InfoNode& intro = NodeNamed(m, "Intro");
    EXPECT_EQ(intro.next, "Usage");
    EXPECT_EQ(intro.prev, "Top");
    EXPECT_EQ(intro.up, "Top");
    // The parent of Top is kept exactly as the header writes it, parentheses included, although it
    // names no node of this manual. A field the header lacks is an empty string, as with Next of
    // Index.
    EXPECT_EQ(NodeNamed(m, "Top").up, "(dir)");
    EXPECT_EQ(NodeNamed(m, "Index").next, "");
    std::string text = Info_NodeText(m, intro);
    EXPECT_EQ(text.find("File:"), std::string::npos);
    // rfind with position 0 asks whether the text starts with the pattern. The blank line under
    // the header belongs to the node's text, so only the header line itself is taken away.
    EXPECT_EQ(text.rfind("\n1 Intro\n", 0), 0u) << text;
    EXPECT_EQ(m.coding, InfoCoding::Utf8);
    EXPECT_EQ(Info_FindNode(m, "TOP"), Info_FindNode(m, "Top")) << "Top in any case";
    EXPECT_EQ(Info_FindNode(m, "intro"), -1) << "other names keep their case";
}

TEST_F(InfoTest, MenuEntriesInTheirThreeFormsAndReferencesAcrossLines) {
    InfoManual m = ReadManual(FixturePath("info/plain.info"));
    const InfoNode& top = NodeNamed(m, "Top");
    // ASSERT, because the loop below indexes four entries and would run past the end of a shorter
    // menu.
    ASSERT_EQ(top.menu.size(), 4u);
    // An empty manual means the same manual. Label and node are equal where the entry gives just
    // one name, and differ where it gives both, as with "Using it" leading to Usage.
    struct Want {
        const char *label, *manual, *node;
    } menu[] = {{"Intro", "", "Intro"},
                {"Using it", "", "Usage"},
                {"Index", "", "Index"},
                {"Other manual", "other", "Start"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(top.menu[i].label, menu[i].label) << i;
        EXPECT_EQ(top.menu[i].manual, menu[i].manual) << i;
        EXPECT_EQ(top.menu[i].node, menu[i].node) << i;
    }
    const InfoNode& intro = NodeNamed(m, "Intro");
    ASSERT_EQ(intro.refs.size(), 2u);
    EXPECT_EQ(intro.refs[0].node, "Usage");
    EXPECT_EQ(intro.refs[1].label, "the index") << "a label broken over two lines";
    EXPECT_EQ(intro.refs[1].node, "Index");
    const InfoNode& usage = NodeNamed(m, "Usage");
    ASSERT_EQ(usage.refs.size(), 2u);
    EXPECT_EQ(usage.refs[0].node, "Intro") << "ended by a comma";
    EXPECT_EQ(usage.refs[1].manual, "other");
    EXPECT_EQ(usage.refs[1].node, "Start");
    // The position of a reference counts in the text of the whole manual, not in the text of its
    // node, so it is compared against m.text.
    EXPECT_EQ(m.text.compare(intro.refs[0].at, 5, "*note"), 0) << "where the reference begins";
}

TEST_F(InfoTest, IndexEntriesKeepTheirLineAlsoWhenItWrapsAndShowNoMarker) {
    InfoManual m = ReadManual(FixturePath("info/plain.info"));
    const InfoNode& index = NodeNamed(m, "Index");
    // The flag comes from the marker in the node's text and not from the node's name; index
    // entries are parsed by different rules once it is set.
    EXPECT_TRUE(index.index);
    EXPECT_FALSE(NodeNamed(m, "Usage").index);
    ASSERT_EQ(index.menu.size(), 3u);
    EXPECT_EQ(index.menu[0].label, "commands");
    EXPECT_EQ(index.menu[0].node, "Usage");
    // The number the entry gives in its "(line N)" part, counted from 1. For the third entry it
    // has to be picked up from the wrapped continuation line.
    EXPECT_EQ(index.menu[0].line, 6);
    EXPECT_EQ(index.menu[1].line, 3);
    EXPECT_EQ(index.menu[2].label, "a rather long index entry that wraps");
    EXPECT_EQ(index.menu[2].line, 7);
    std::string text = Info_NodeText(m, index);
    // The marker holds NUL and backspace bytes around its bracketed word. Neither the control
    // bytes nor the word may reach the page.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find("[index"), std::string::npos);
}

TEST_F(InfoTest, ALabelEndsAtAColonBeforeWhiteSpaceAndAnIndexLabelAtTheLastOne) {
    // An ordinary label ends at the first colon that white space follows: "HKCU:HomeDir <6>:"
    // passes over its inner colon, and "Foo: Bar.   See: this." stops after Foo. In an index the
    // last such colon counts, so "range: flag:" keeps "range: flag". The dot inside "2.0" doesn't
    // end a node name. The quoted entry is written as several literals because a hex escape takes
    // in every hex digit that follows, so "\x7f" directly before a, b or c would become another
    // character.
    struct Case {
        const char* what;
        bool index;
        const char* entry;
        const char *label, *node;
    } cases[] = {
        {"a colon inside a word", false, "* HKCU:HomeDir <6>:   Invoking it.", "HKCU:HomeDir <6>",
         "Invoking it"},
        {"a description with a colon", false, "* Foo: Bar.   See: this.", "Foo", "Bar"},
        {"a node name with a dot", false, "* Two: Version 2.0.", "Two", "Version 2.0"},
        {"quoted names", false,
         "* \x7f"
         "a: b\x7f: \x7f"
         "c, d\x7f.",
         "a: b", "c, d"},
        {"an index label holding ': '", true, "* range: flag:      PO Files.   (line 271)",
         "range: flag", "PO Files"},
    };
    for (const Case& c : cases) {
        // Builds a manual of one node around the entry. The marker needs its length of 12 given,
        // since a std::string made from a plain literal would end at the leading NUL and the node
        // would not count as an index.
        std::string file = std::string("\x1f\nFile: t,  Node: N\n\n") +
                           (c.index ? std::string("\0\b[index\0\b]\n", 12) : std::string()) +
                           "* Menu:\n\n" + c.entry + "\n";
        InfoManual m;
        // Parsing alone fills the menus, so the test needs neither a file on disk nor Info_Finish.
        Info_ParseFile(file, 0, &m);
        ASSERT_EQ(m.nodes.size(), 1u) << c.what;
        ASSERT_EQ(m.nodes[0].menu.size(), 1u) << c.what;
        EXPECT_EQ(m.nodes[0].menu[0].label, c.label) << c.what;
        EXPECT_EQ(m.nodes[0].menu[0].node, c.node) << c.what;
    }
}

TEST_F(InfoTest, TheReferenceFormsSplitIntoManualAndNode) {
    // A manual without a node means its Top node, blanks around both parts are dropped, and a
    // parenthesis that is never closed makes the whole text a node name: "(unclosed node" yields
    // no manual.
    struct Case {
        const char *ref, *manual, *node;
    } cases[] = {
        {"Intro", "", "Intro"},
        {"(coreutils)sort invocation", "coreutils", "sort invocation"},
        {"(grep)", "grep", "Top"},
        {" (sed) Top ", "sed", "Top"},
        {"(unclosed node", "", "(unclosed node"},
    };
    for (const Case& c : cases) {
        std::string manual, node;
        Info_SplitRef(c.ref, &manual, &node);
        EXPECT_EQ(manual, c.manual) << c.ref;
        EXPECT_EQ(node, c.node) << c.ref;
    }
}

// ---- Split manuals and the tag table ---------------------------------------------

TEST_F(InfoTest, ASplitManualIsReadThroughItsIndirectTableCompressedPartsToo) {
    // The part names are expected as the indirect table writes them, without a compression suffix,
    // even where the file on disk has one. Nodes come out in the order of the parts.
    InfoManual m = ReadManual(FixturePath("info/split.info"));
    EXPECT_EQ(m.parts, (std::vector<std::string>{"split.info-1", "split.info-2"}));
    EXPECT_TRUE(m.missing.empty());
    EXPECT_EQ(NodeNames(m), (std::vector<std::string>{"Top", "First", "Second"}));
    EXPECT_NE(Info_NodeText(m, NodeNamed(m, "Second")).find("haystack"), std::string::npos);
    // The positions the parts give agree with the tag table.
    DiagList diag;
    InfoCheck_Manual(m, &diag);
    EXPECT_EQ(diag.errors, 0);
    EXPECT_EQ(diag.warnings, 0);
    // Prints each finding, since the two counts above would only say how many there were.
    for (const DiagEntry& e : diag.entries) ADD_FAILURE() << e.text;
}

TEST_F(InfoTest, AMissingPartLeavesItsNodesOutAndIsReported) {
    // Only the first of the two parts is put beside the main file. Reading must still succeed,
    // which ReadManual checks, with the absent part named in m.missing and its node simply not
    // there.
    dir.Write("split.info", ReadFixture("split.info"));
    dir.Write("split.info-1", ReadFixture("split.info-1"));
    InfoManual m = ReadManual(dir.File("split.info"));
    EXPECT_EQ(m.missing, (std::vector<std::string>{"split.info-2"}));
    EXPECT_EQ(NodeNames(m), (std::vector<std::string>{"Top", "First"}));
    DiagList diag;
    InfoCheck_Manual(m, &diag);
    ASSERT_FALSE(diag.entries.empty());
    // The missing part is the first thing the check reports, ahead of whatever follows from the
    // nodes it would have held.
    EXPECT_NE(diag.entries[0].text.find("split.info-2"), std::string::npos);
}

TEST_F(InfoTest, AWrongOrMissingTagTableDoesNotLoseANode) {
    // Nodes are found by their separators and headers, so the tag table can neither hide a node
    // nor add one. hasTags says that a table is present, not that it is right.
    for (const char* name : {"wrongtags.info", "notags.info"}) {
        InfoManual m = ReadManual(FixturePath(std::string("info/") + name));
        EXPECT_GE(Info_FindNode(m, "One"), 0) << name;
        EXPECT_EQ(m.hasTags, std::string(name) == "wrongtags.info") << name;
    }
    InfoManual m = ReadManual(FixturePath("info/wrongtags.info"));
    EXPECT_GE(Info_FindNode(m, "Two"), 0) << "a node the tag table lacks";
    EXPECT_EQ(Info_FindNode(m, "Ghost"), -1) << "a tag that is no node";
}

// ---- Encoding ---------------------------------------------------------------------------

TEST_F(InfoTest, Latin1TextAndNamesBecomeUtf8AndUtf8StaysAsItIs) {
    InfoManual latin = ReadManual(FixturePath("info/latin1.info"));
    EXPECT_EQ(latin.coding, InfoCoding::Latin1);
    // In Latin-1 the e with an acute accent is the single byte E9; in UTF-8 it is the pair C3 A9.
    // The fixture holds the former and the node's text must show the latter.
    EXPECT_NE(Info_NodeText(latin, NodeNamed(latin, "Top")).find("Caf\xc3\xa9 cr\xc3\xa8me"),
              std::string::npos);
    std::string made = InfoHelp_Make(latin, "remark", InfoHelpTexts{});
    EXPECT_NE(made.find("::SCREEN\nR\xc3\xa9sum\xc3\xa9\n"), std::string::npos) << made;
    // Latin-1 letters turn into UTF-8 pairs that start with C2 or C3 and go on with a byte from 80
    // to BF, so E9 can't occur in a correct conversion of this manual.
    EXPECT_EQ(made.find('\xe9'), std::string::npos) << "no Latin-1 byte is left";

    InfoManual utf8 = ReadManual(FixturePath("info/plain.info"));
    EXPECT_NE(Info_NodeText(utf8, NodeNamed(utf8, "Top")).find("caf\xc3\xa9"), std::string::npos);
}

// ---- Finding a manual -------------------------------------------------------------------

TEST_F(InfoTest, AManualIsFoundAlongInfopathByItsFourNames) {
    // The files hold just "x", which is no info file: locating goes by directory and name and
    // leaves judging the content to the reader. Directories are the outer loop of the search, so a
    // compressed manual in the first one beats a plain one in the second.
    std::string a = dir.File("a"), b = dir.File("b");
    Plat_MakeDir(a.c_str());
    Plat_MakeDir(b.c_str());
    dir.Write("a/gz.info.gz", "x");
    dir.Write("b/gz.info", "x");
    dir.Write("b/gz.info.gz", "x");
    dir.Write("b/bare", "x");
    dir.Write("b/bare.gz", "x");
    dir.Write("b/zipped.gz", "x");
    setenv("INFOPATH", (a + ":" + b).c_str(), 1);
    EXPECT_EQ(Info_Locate("gz"), a + "/gz.info.gz") << "the first directory wins";
    EXPECT_EQ(Info_Locate("bare"), b + "/bare") << "NAME before NAME.gz";
    EXPECT_EQ(Info_Locate("zipped"), b + "/zipped.gz");
    // No match is an empty string, and so is the answer to an empty or null name, so a caller has
    // one value to test for.
    EXPECT_EQ(Info_Locate("none"), "");
    EXPECT_EQ(Info_Locate(""), "");
    EXPECT_EQ(Info_Locate(nullptr), "");

    // The colon at the end leaves an empty entry behind it. The usual directories take its place
    // in the list, here after the named one.
    setenv("INFOPATH", (a + ":").c_str(), 1);
    std::vector<std::string> dirs = Info_Directories();
    EXPECT_EQ(dirs, (std::vector<std::string>{a, "/usr/share/info", "/usr/local/share/info"}))
        << "an empty entry stands for the usual directories";
    unsetenv("INFOPATH");
    EXPECT_EQ(Info_Directories(),
              (std::vector<std::string>{"/usr/share/info", "/usr/local/share/info"}));
}

// ---- The checks ---------------------------------------------------------------------------

TEST_F(InfoTest, TheCheckNamesBrokenEntriesReferencesLostNodesAndTagsAtTheirLines) {
    // Findings are compared by their beginning only, so the wording may go on after what is
    // listed. The line numbers count in the manual's file, and the positions in the tag message
    // are those of the node: the table says 162 where the node begins at 122.
    struct Case {
        const char* file;
        std::vector<std::string> want; // "LINE level: start of text"
    } cases[] = {
        {"broken.info",
         {"11 e: menu entry \"Missing\"", "16 e: cross-reference \"Nowhere\"",
          "18 w: node \"Lost\" is reached by nothing"}},
        {"wrongtags.info",
         {"18 w: node \"Two\" is missing",
          "24 e: the tag table puts node \"One\" at 162, but the node begins at 122",
          "25 e: the tag table lists \"Ghost\""}},
        {"refs.info", {}},
        {"plain.info", {}},
    };
    for (const Case& c : cases) {
        DiagList diag;
        // The result tells whether the file could be checked, not whether it is in order;
        // broken.info returns true as well.
        ASSERT_TRUE(InfoCheck_File(FixturePath(std::string("info/") + c.file).c_str(), &diag));
        std::vector<std::string> got;
        for (const DiagEntry& e : diag.entries)
            got.push_back(std::to_string(e.line) + (e.level == DiagLevel::Error ? " e: " : " w: ") +
                          e.text);
        // This sorts text, not numbers, and the expected lists have to stand in the same order.
        // The two agree here because the line numbers all have two digits; "9 e:" would come after
        // "11 e:".
        std::sort(got.begin(), got.end());
        // Stops the test on a differing count, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(got.size(), c.want.size()) << c.file << ": " << (got.empty() ? "" : got[0]);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].rfind(c.want[i], 0), 0u) << c.file << ": " << got[i];
    }
}

// ---- The help file made of a manual -----------------------------------------------------

// The menu blocks of a made help file: title, then items.
std::vector<std::vector<std::string>> MenusOf(const std::string& made) {
    std::vector<std::vector<std::string>> menus;
    std::istringstream in(made);
    // Lines before the first menu keyword, such as the remark, belong to no menu and are passed
    // over.
    bool inMenu = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "::MENU") {
            menus.emplace_back();
            inMenu = true;
        } else if (line == "::SCREEN") {
            // Ends collecting, so the page text that follows isn't taken for items. The next menu
            // keyword turns it on again, wherever it comes.
            inMenu = false;
        } else if (inMenu) {
            menus.back().push_back(line);
        }
    }
    return menus;
}

TEST_F(InfoTest, TheMadeMenusWalkTheManualWithTheNodesOwnTextSecond) {
    InfoManual m = ReadManual(FixturePath("info/plain.info"));
    std::string made = InfoHelp_Make(m, "remark", InfoHelpTexts{});
    auto menus = MenusOf(made);
    ASSERT_GE(menus.size(), 1u);
    // The title comes first, then the way out, then the node's own text under the node's name,
    // then its menu entries in the manual's order. An entry into another manual keeps the manual's
    // name in parentheses.
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Top", "Leave", "Top", "Intro", "Usage", "Index",
                                                  "(other)Start"}));
    EXPECT_EQ(menus.size(), 1u) << "the index node is a page, not a menu of its entries";
    // The line under the screen's name is made from the header fields, which replaces the header
    // line that the node's text leaves out.
    EXPECT_NE(made.find("::SCREEN\nIntro\nNext: Usage   Prev: Top   Up: Top\n"), std::string::npos);
    EXPECT_NE(made.find("::SCREEN\n(other)Start\nIn the manual other, the node Start.\n"),
              std::string::npos);
    EXPECT_EQ(made.rfind("remark\n", 0), 0u);
}

// A manual of generated nodes: Top lists `entries` nodes, and node 1 runs
// `lines` lines; node `lost` is in no menu.
std::string GeneratedManual(int entries, int lines) {
    // Writes a whole manual with the dir as Top's parent and the given number of entries in Top's
    // menu.
    std::string out = "Preamble\n\x1f\nFile: g,  Node: Top,  Up: (dir)\n\n* Menu:\n\n";
    for (int i = 1; i <= entries; ++i) out += "* N" + std::to_string(i) + "::\n";
    // Runs one past the number of entries, so the last node exists but no menu names it: with 50
    // entries that is N51.
    for (int i = 1; i <= entries + 1; ++i) {
        out += "\x1f\nFile: g,  Node: N" + std::to_string(i) + ",  Up: Top\n\n";
        int n = i == 1 ? lines : 2;
        for (int l = 0; l < n; ++l) out += "line " + std::to_string(l) + "\n";
    }
    // Ends up as the last text line of the last node. It reads as a help file keyword, and the
    // maker has to put a blank before it or the page would end there.
    out += "::SCREEN\n";
    return out;
}

TEST_F(InfoTest, LongMenusGoOnLongNodesAreCutAndUnreachedNodesAreListed) {
    // Fifty entries don't fit in one menu and 1500 lines don't fit in one page, so one manual
    // brings about both kinds of split.
    dir.Write("g.info", GeneratedManual(50, 1500));
    InfoManual m = ReadManual(dir.File("g.info"));
    std::string made = InfoHelp_Make(m, "remark", InfoHelpTexts{});
    auto menus = MenusOf(made);
    ASSERT_GE(menus.size(), 4u);
    // Top: title, Leave, Top, N1..N36, then its continuation.
    EXPECT_EQ(menus[0].size(), 1u + Help_MenuItems - 1);
    // The last place of a full menu goes to the continuation. With N1 to N36 on the first menu,
    // N37 to N50 stand on the second, and the list of unreached nodes is appended after them.
    EXPECT_EQ(menus[0].back(), "Top (more)");
    EXPECT_EQ(menus[1][0], "Top (more)");
    EXPECT_EQ(menus[1][1], "Back");
    EXPECT_EQ(menus[1].back(), "Other nodes");
    // N1 is cut into three pages, which its own menu lists.
    EXPECT_EQ(menus[2], (std::vector<std::string>{"N1", "Back", "N1", "N1 (2)", "N1 (3)"}));
    EXPECT_EQ(menus[3], (std::vector<std::string>{"Other nodes", "Back", "N51"}));
    // A text line that reads as a keyword does not end its page.
    EXPECT_NE(made.find("\n ::SCREEN\n"), std::string::npos);
}

// ---- What the help engine makes of a manual ------------------------------------------

TEST_F(InfoTest, AManualLoadsWithoutWarningsAndKeepsItsCopyInTheCache) {
    std::string path = Copy("plain.info.gz");
    std::string made, why;
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &made, &why)) << why;
    ASSERT_FALSE(made.empty()) << why;
    EXPECT_EQ(made.rfind(dir.File("cache/tavrino/"), 0), 0u) << made;
    StartScreen(3);
    // Has to be set before loading, because the flag decides which warnings the load gives.
    HelpState.madeFromInfo = true;
    ASSERT_EQ(Load(made), 0);
    // The message is evaluated only when the check fails, so Boxes()[0] is never read from an
    // empty list.
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Top"}));
    ASSERT_NE(Help_FindScreen("Usage"), nullptr);
    Help_ReadScreenLines(Help_FindScreen("Usage"));
    // The screen's lines are available from reading them until they are freed, so the comparison
    // stands between the two calls.
    EXPECT_STREQ(HelpState.screenLines[0], "Next: Index   Prev: Intro   Up: Top");
    Help_FreeScreenLines(nullptr);
    Help_Release();

    // The next start takes the copy as it is; a changed manual makes it again.
    std::string copy = made.substr(dir.path.size() + 1);
    // The added line could not come from the maker, so it tells a kept copy from a fresh one. The
    // path was cut down to the part below the scratch directory because dir.Read and dir.Write
    // take names relative to it.
    dir.Write(copy, dir.Read(copy) + "marker\n");
    std::string again;
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &again, &why));
    EXPECT_EQ(again, made);
    dir.Write("plain.info.gz", ReadFixture("plain.info.gz"));
    // Prepare was last called before this read, so the marker still being there shows that the
    // call used the existing copy and didn't write it.
    std::string marked = dir.Read(copy);
    EXPECT_NE(marked.find("marker"), std::string::npos) << "the copy was kept";
    // Different content under the same name changes the manual's size. The copy keeps its path and
    // is overwritten, which takes the marker away.
    dir.Write("plain.info.gz", Gzip(ReadFixture("notags.info")));
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &again, &why));
    EXPECT_EQ(dir.Read(copy).find("marker"), std::string::npos)
        << "a manual of another size is made again";
}

TEST_F(InfoTest, AHelpFileIsNoManualAndAnUnreadableManualSaysWhy) {
    std::string hlp = WriteHelp("::MENU\nTop\nLeave\n::SCREEN\nA\nx\n::END\n");
    // A value no path would have, to show that the refusal leaves the output alone.
    std::string made = "untouched", why;
    EXPECT_FALSE(InfoHelp_Prepare(hlp.c_str(), &made, &why));
    EXPECT_EQ(made, "untouched");
    // Takes away both ways to a cache directory: the variable is gone and a relative HOME is not
    // accepted as a base. Preparing still has to succeed, with a copy that has no name in the file
    // system.
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "relative", 1);
    std::string path = Copy("plain.info");
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &made, &why));
    EXPECT_TRUE(Plat_Nameless(made.c_str())) << "without a cache the copy has no name: " << made;
}

TEST_F(InfoTest, TheWalkOpensANodesMenuAndItsOwnPageAndEscClimbsBack) {
    std::string path = Copy("plain.info");
    StartScreen(3);
    // Top: Leave, Top, Intro, ...; the bar stays where it was after a page.
    PcKeys::Down(), PcKeys::Enter();
    PcKeys::Esc();
    // The bar is still on Top after its page closes, so one step down reaches Intro.
    PcKeys::Down(), PcKeys::Enter();
    PcKeys::Esc();
    PcKeys::Esc();
    // The keys were all queued beforehand, since this call returns only when the walk is over. An
    // empty queue afterwards shows that each key found a taker.
    ASSERT_EQ(Help_Run(path.c_str(), 0), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    bool topPage = false, introPage = false;
    // By now the pages are gone from the screen, so they are looked for among the recorded
    // refreshes: the title in row 0, the Next, Prev and Up line in row 1.
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        std::string first = Headless::RowOf(s, 0);
        if (first.find(" Top ") != std::string::npos &&
            Headless::RowOf(s, 1).find("Next: Intro") != std::string::npos)
            topPage = true;
        if (first.find(" Intro ") != std::string::npos &&
            Headless::RowOf(s, 1).find("Next: Usage") != std::string::npos)
            introPage = true;
    }
    EXPECT_TRUE(topPage) << "the second item shows the Top node's own text";
    EXPECT_TRUE(introPage) << "an entry without a menu shows its page";
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// The first refresh whose page is titled `name` (and has that first line).
const Headless::Snapshot* PageShown(const std::string& name, const std::string& first) {
    // The blanks around the name keep it from matching inside a longer title. The result points
    // into the recorded refreshes, so use it before anything more is drawn; it is null when no
    // refresh matches.
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        if (Headless::RowOf(s, 0).find(" " + name + " ") != std::string::npos &&
            Headless::RowOf(s, 1).find(first) != std::string::npos)
            return &s;
    }
    return nullptr;
}

TEST_F(InfoTest, NextPrevAndUpKeysPageToTheNodesTheHeaderNamesAndTheFrameShowsThem) {
    std::string path = Copy("plain.info");
    StartScreen(3);
    PcKeys::Down(), PcKeys::Down(), PcKeys::Enter(); // Intro
    Headless::PushText("]");                         // Usage
    Headless::PushText("]");                         // Index, which has no Next
    Headless::PushText("]");                         // nothing: stays on Index
    Headless::PushText("^");                         // Top
    Headless::PushText("^");                         // Up is (dir): nothing
    PcKeys::Esc();                                   // back to the menu
    PcKeys::Esc();
    ASSERT_EQ(Help_Run(path.c_str(), 0), 0);
    // Together the two counts say that the walk ended exactly with the script: no key was left
    // over, and none was asked for after the last one.
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
    const Headless::Snapshot* usage = PageShown("Usage", "Next: Index");
    ASSERT_NE(usage, nullptr);
    // Row 24 is the bottom row of the 25 and carries the key hints. Usage has all three
    // neighbours, so all three keys are offered; Index lacks a Next, and its hint goes.
    EXPECT_NE(Headless::RowOf(*usage, 24).find("]: next  [: previous  ^: up"), std::string::npos)
        << Headless::RowOf(*usage, 24);
    const Headless::Snapshot* index = PageShown("Index", "Prev: Usage");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(Headless::RowOf(*index, 24).find("]: next"), std::string::npos)
        << "a key without its node is not offered";
    EXPECT_NE(PageShown("Top", "Next: Intro"), nullptr);
}

TEST_F(InfoTest, TheDirFileListsEveryInstalledManualNoEntryNames) {
    InfoManual listing;
    Info_ParseFile("\x1f\nFile: dir\tNode: Top\tThe top\n\n* Menu:\n\n* Sed: (sed).  The editor.\n",
                   0, &listing);
    Info_Finish(&listing);
    // "SED" matches the entry for "(sed)" although the case differs, so only coreutils and grep
    // are added, after the existing entry and in the order given.
    InfoHelp_AddManuals(&listing, {"coreutils", "SED", "grep"});
    std::vector<std::string> targets;
    // Joins manual and node with a parenthesis so one comparison covers both. An entry that gives
    // only a manual shows up with Top as its node.
    for (const InfoLink& l : listing.nodes[0].menu) targets.push_back(l.manual + ")" + l.node);
    EXPECT_EQ(targets, (std::vector<std::string>{"sed)Top", "coreutils)Top", "grep)Top"}))
        << "a manual the dir names (in any case) is not added again";
}

TEST_F(InfoTest, EscInAManualsMenuClimbsOneLevelAndLeavesOnlyAtTheTop) {
    // Three levels: Top leads to A, A to B, and B has no menu, so choosing B goes straight to its
    // page.
    dir.Write("tree.info", "\x1f\nFile: t,  Node: Top\n\n* Menu:\n\n* A::\n"
                           "\x1f\nFile: t,  Node: A,  Up: Top\n\n* Menu:\n\n* B::\n"
                           "\x1f\nFile: t,  Node: B,  Up: A\n\nLeaf.\n");
    StartScreen(3);
    PcKeys::Down(), PcKeys::Down(), PcKeys::Enter(); // A's menu
    PcKeys::Esc();                                   // back to Top, not out
    PcKeys::Enter();                                 // A again: the bar stayed on it
    PcKeys::Down(), PcKeys::Down(), PcKeys::Enter(); // B's page
    PcKeys::Esc();                                   // the page closes to A's menu
    PcKeys::Esc();                                   // A climbs to Top
    PcKeys::Esc();                                   // Top: the walk ends
    ASSERT_EQ(Help_Run(dir.File("tree.info").c_str(), 0), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
    EXPECT_NE(PageShown("B", "Up: A"), nullptr);
}

TEST_F(InfoTest, AManualsWideLinesDrawNoWarningThoughAHelpFilesDo) {
    std::string wide(120, 'w');
    dir.Write("wide.info", "\x1f\nFile: w,  Node: Top\n\n" + wide + "\n");
    InfoManual m = ReadManual(dir.File("wide.info"));
    // The same text is loaded both times, so the flag is the only thing that can make the
    // difference.
    std::string text = InfoHelp_Make(m, "remark", InfoHelpTexts{});
    StartScreen(3);
    for (bool fromInfo : {true, false}) {
        // Each its own file, read by a full pass.
        std::string made = WriteHelp(text, fromInfo ? "made.hlp" : "plain.hlp");
        HelpState.madeFromInfo = fromInfo;
        // Boxes add up over the whole test, so each pass counts only its own.
        size_t before = Boxes().size();
        // Queued before the load, because the box is drawn and waits for a key during it. When no
        // box is due no key is queued, so the check on leftover keys holds in both passes.
        if (!fromInfo) PcKeys::Esc(); // closes the box the wide line draws
        ASSERT_EQ(Load(made), 0);
        EXPECT_EQ(Boxes().size() - before, fromInfo ? 0u : 1u)
            << "from an info manual: " << fromInfo;
        EXPECT_EQ(Headless::KeysLeft(), 0u);
        Help_Release();
    }
}

TEST_F(InfoTest, IndexEntriesAreGoToRowsThatOpenTheirNodeAtTheirLine) {
    std::string path = Copy("plain.info");
    std::string made, why;
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &made, &why));
    StartScreen(3);
    HelpState.madeFromInfo = true;
    ASSERT_EQ(Load(made), 0);
    // Set by hand because the file was loaded directly and not through Help_Run.
    HelpState.loaded = 1;
    std::vector<std::string> got;
    for (const InfoIndexEntry& e : InfoNav_IndexEntries())
        got.push_back(std::to_string(e.screen) + " " + std::to_string(e.top) + " " + e.label);
    // Screens in file order: Top 0, Intro 1, Usage 2, Index 3.
    EXPECT_EQ(got, (std::vector<std::string>{"2 5 commands", "1 2 introduction",
                                             "2 6 a rather long index entry that wraps"}));

    // The same file stays loaded and only the flag changes, so the list depends on the flag and
    // not just on what the screens hold.
    HelpState.madeFromInfo = false;
    EXPECT_TRUE(InfoNav_IndexEntries().empty()) << "a help file has no index entries";
}

TEST_F(InfoTest, AGoToRowOfAnIndexEntryOpensItsPageWithTheEntrysLineAtTheTop) {
    std::string text = "\x1f\nFile: t,  Node: Top\n\n* Menu:\n\n* Long::\n* Index::\n"
                       "\x1f\nFile: t,  Node: Long,  Up: Top\n\n";
    for (int i = 0; i < 100; ++i) text += "row " + std::to_string(i) + "\n";
    text += "\x1f\nFile: t,  Node: Index,  Up: Top\n\n";
    // The length is given for the same reason as in the label test: the marker begins with a NUL.
    text += std::string("\0\b[index\0\b]\n", 12) + "* Menu:\n\n* sixty:  Long.  (line 60)\n";
    dir.Write("long.info", text);
    std::string made, why;
    ASSERT_TRUE(InfoHelp_Prepare(dir.File("long.info").c_str(), &made, &why));
    StartScreen(3);
    HelpState.madeFromInfo = true;
    ASSERT_EQ(Load(made), 0);
    HelpState.loaded = 1;
    // Typing narrows the box to the entry, so Enter takes it without moving the bar. The keys are
    // queued before Goto_Run, which reads them.
    Headless::PushText("sixty");
    PcKeys::Enter(); // the entry's page
    PcKeys::Esc();   // back to the box
    PcKeys::Esc();
    Goto_Run();
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    // Line 1 is the header's, where the page's first line stands; "row 0" is line 3.
    EXPECT_NE(PageShown("Long", "row 57"), nullptr);
}

// ---- Cross-references as links ---------------------------------------------------------

TEST_F(InfoTest, TheMadeTextMarksEveryReferenceAndMenuEntryAsALinkToItsScreen) {
    InfoManual m = ReadManual(FixturePath("info/links.info"));
    std::string made = InfoHelp_Make(m, "remark", InfoHelpTexts{});
    EXPECT_EQ(made.rfind("remark\n::LINKS\n::MENU\n", 0), 0u) << "the header opts in";
    // A link is written as {shown|target}. An opening brace of the manual's own is doubled to keep
    // it from starting a link, while a closing one stays single: "{a, b}" becomes "{{a, b}" and
    // "{{two}}" becomes "{{{{two}}".
    const char* lines[] = {
        // An anchor leads to its node, "::odd" is the screen " ::odd", and a
        // reference over a line end is a link on each line; "Nowhere" names
        // no node and stays text.
        "See {*note Braces::|Braces} first, {*note the spot: Spot|Braces}, and "
        "{*note the odd| ::odd}\n{one: ::odd| ::odd}. for a renamed node.  "
        "*note Nowhere:: names no node.\n",
        "* {Braces::|Braces}           Text with braces.\n",
        "* {Odd: ::odd| ::odd}.        A node named as a keyword.\n",
        "* {Away: (other)Start|(other)Start}.   Into the other manual.\n",
        "\nA set {{a, b} and a lone {{ brace, and {{{{two}}.\n",
        "\nOdd.  {*note (other)Start::|(other)Start} leads away.\n",
        "::SCREEN\n(other)Start\nIn the manual other, the node Start.\n",
    };
    for (const char* line : lines) EXPECT_NE(made.find(line), std::string::npos) << line;
}

// The lines a screen shows, and its links as "line:column target".
std::vector<std::string> ShownLines(HelpScreen* screen, std::vector<std::string>* links) {
    // Returns copies, because the engine's lines are freed before the function ends. Links are
    // appended to the caller's list, which should come in empty.
    std::vector<std::string> lines;
    EXPECT_TRUE(Help_ReadScreenLines(screen)) << screen->name;
    // Ends at the first null line or at the capacity, since a screen that fills the array has no
    // null behind its last line.
    for (int i = 0; i < Help_ScreenLineCap && HelpState.screenLines[i] != nullptr; ++i)
        lines.push_back(HelpState.screenLines[i]);
    // Read while the screen's lines are still loaded, as the links belong to the screen read last.
    for (const HelpLink& l : Help_ScreenLinks())
        links->push_back(std::to_string(l.line) + ":" + std::to_string(l.span.col) + " " +
                         l.span.target);
    Help_FreeScreenLines(screen);
    return lines;
}

// A newline at the end of the text adds no empty last line, which matches the way the screen's
// lines are counted.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(InfoTest, EveryPageShowsItsNodesTextAsItStandsLineForLineWithTheLinksOnIt) {
    StartScreen(3);
    for (const char* name : {"links.info", "plain.info", "latin1.info", "refs.info"}) {
        std::string path = Copy(name), made, why;
        ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &made, &why)) << why;
        InfoManual m = ReadManual(path);
        HelpState.madeFromInfo = true;
        ASSERT_EQ(Load(made), 0) << name;
        EXPECT_TRUE(Boxes().empty()) << name << ": " << Boxes()[0];
        for (const InfoNode& node : m.nodes) {
            std::string screenName = Info_Shown(m, node.name);
            HelpScreen* screen = Help_FindScreen(screenName.c_str());
            // A node named like a keyword gets a blank in front of its screen's name, so "::odd"
            // is found as " ::odd".
            if (screen == nullptr) screen = Help_FindScreen((" " + screenName).c_str());
            ASSERT_NE(screen, nullptr) << name << ": " << node.name;
            std::vector<std::string> links;
            std::vector<std::string> shown = ShownLines(screen, &links);
            std::vector<std::string> want = SplitLines(Info_NodeText(m, node));
            // Guards the erase below, which needs a first line to remove.
            ASSERT_FALSE(shown.empty());
            shown.erase(shown.begin()); // the line naming Next, Prev and Up
            EXPECT_EQ(shown, want) << name << ": " << node.name;
            if (std::string(name) == "plain.info" && node.name == "Intro") {
                EXPECT_EQ(links,
                          (std::vector<std::string>{"5:31 Usage", "5:59 Index", "6:0 Index"}));
            }
            if (std::string(name) == "latin1.info" && node.name == "Top") {
                EXPECT_EQ(links, (std::vector<std::string>{"6:2 R\xc3\xa9sum\xc3\xa9"}))
                    << "a Latin-1 entry links in UTF-8";
            }
            if (std::string(name) == "links.info" && node.name == "Braces") {
                EXPECT_EQ(links, (std::vector<std::string>{"4:4 Top"}));
            }
        }
        // Each manual is loaded afresh, so the one before it has to be let go first.
        Help_Release();
    }
}

// The refreshes titled `name`, by their place among all refreshes.
std::vector<size_t> Titled(const std::string& name) {
    // The positions rise with time, so the first and last of them bound the period in which the
    // page was on screen and can be compared with those of another page.
    std::vector<size_t> at;
    const std::vector<Headless::Snapshot>& all = Headless::Refreshes();
    for (size_t i = 0; i < all.size(); ++i) {
        if (Headless::RowOf(all[i], 0).find(" " + name + " ") != std::string::npos) at.push_back(i);
    }
    return at;
}

// A key is pushed as its character code followed by its PC scan code. Page Down, pushed directly
// in the test below, has no character and passes 0.
void Tab() { Headless::PushKey(9, 15); }
void Backspace() { Headless::PushKey(8, 14); }

TEST_F(InfoTest, TabSelectsAReferenceEnterOpensItsNodeAndBackspaceComesBackAsItWas) {
    std::string text = "\x1f\nFile: t,  Node: Top\n\n* Menu:\n\n* Long::\n* Far::\n"
                       "\x1f\nFile: t,  Node: Long,  Up: Top\n\n";
    // Row 40 is the 43rd line of the page, after the header fields, a blank line and rows 0 to 39.
    // That is beyond the first screenful, so coming back to the page's start would not show the
    // reference.
    for (int i = 0; i < 60; ++i)
        text += "row " + std::to_string(i) + (i == 40 ? " see *note Far:: here\n" : "\n");
    text += "\x1f\nFile: t,  Node: Far,  Up: Top\n\nFar away.\n";
    dir.Write("long.info", text);
    StartScreen(3);
    PcKeys::Down(), PcKeys::Down(), PcKeys::Enter(); // Long's page
    Headless::PushKey(0, 81);                        // PgDn
    Tab();                                           // the reference on row 40
    PcKeys::Enter();                                 // Far's page
    Backspace();                                     // Long again
    PcKeys::Esc();                                   // the top menu
    PcKeys::Esc();
    ASSERT_EQ(Help_Run(dir.File("long.info").c_str(), 0), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    std::vector<size_t> far = Titled("Far"), longs = Titled("Long");
    ASSERT_FALSE(far.empty()) << "Enter opens the reference's node";
    EXPECT_NE(Headless::RowOf(Headless::Refreshes()[far[0]], 3).find("Far away."),
              std::string::npos);
    const Headless::Snapshot *before = nullptr, *after = nullptr;
    // Takes the last view of Long before Far first appears and the first one after Far was last
    // shown. These are the two states that have to be alike.
    for (size_t i : longs) {
        if (i < far[0]) before = &Headless::Refreshes()[i];
        if (i > far.back() && after == nullptr) after = &Headless::Refreshes()[i];
    }
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr) << "Backspace comes back to the page";
    int row = -1;
    // Rows 1 to 23 hold the page's text, between the title row and the row of hints. The row stays
    // -1 if the reference is not on screen, which the ASSERT below catches.
    for (int r = 1; r < 24 && row < 0; ++r) {
        if (Headless::RowOf(*before, r).find("row 40 see *note Far:: here") != std::string::npos)
            row = r;
    }
    ASSERT_GT(row, 0) << "the reference shows as the manual writes it";
    EXPECT_EQ(Headless::RowOf(*before, 1).find("Up: Top"), std::string::npos) << "paged down";
    // One column for the frame plus the 11 characters before the reference puts its first
    // character in column 12.
    const int col = 1 + static_cast<int>(std::string("row 40 see ").size());
    for (const Headless::Snapshot* s : {before, after}) {
        EXPECT_EQ(Headless::CellOf(*s, row, col).attr, VideoState.highlightAttr);
        // Column 10 holds the last letter of "see", just before the blank. It must have the colour
        // of ordinary text, for which the first cell of row 2 serves as the sample.
        EXPECT_EQ(Headless::CellOf(*s, row, col - 2).attr, Headless::CellOf(*s, 2, 1).attr)
            << "only the reference is selected";
    }
    EXPECT_EQ(Headless::RowOf(*before, 1), Headless::RowOf(*after, 1)) << "the same top line";
    EXPECT_EQ(Headless::RowOf(*before, row), Headless::RowOf(*after, row));
}

TEST_F(InfoTest, AReferenceIntoTheOtherManualOpensItAndLeavingItComesBack) {
    std::string path = Copy("plain.info");
    // Put in the same directory as the first manual, where the reference to it has to be resolved.
    Copy("other.info");
    StartScreen(3);
    PcKeys::Down(), PcKeys::Down(), PcKeys::Down(), PcKeys::Enter(); // Usage's page
    Tab();                                                           // *note Intro: Intro
    Tab();                                                           // *note Begin: (other)Start
    PcKeys::Enter();                                                 // the other manual, at Start
    PcKeys::Esc(); // back to this manual's top menu
    PcKeys::Esc();
    ASSERT_EQ(Help_Run(path.c_str(), 0), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
    EXPECT_NE(PageShown("Start", "Prev: Top   Up: Top"), nullptr)
        << "the other manual's node, not the page that names it";
    // The made file also has a page of that title, which only names the other manual and node. It
    // must not appear when the other manual can be opened.
    EXPECT_TRUE(Titled("(other)Start").empty());
    std::vector<size_t> start = Titled("Start");
    ASSERT_FALSE(start.empty());
    bool topAgain = false;
    const std::vector<Headless::Snapshot>& all = Headless::Refreshes();
    // Starts behind the last view of the other manual, because this one's menu was already on
    // screen before it. All 25 rows are searched, as the item may stand in any of them.
    for (size_t i = start.back() + 1; i < all.size(); ++i) {
        for (int r = 0; r < 25; ++r) {
            if (Headless::RowOf(all[i], r).find(" Intro ") != std::string::npos) topAgain = true;
        }
    }
    EXPECT_TRUE(topAgain) << "leaving the other manual shows this one's top menu";
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(InfoTest, TheSearchFindsTextInsideAReference) {
    std::string path = Copy("plain.info");
    StartScreen(3);
    // Queued first, to close the list of results that the search opens.
    PcKeys::Esc();
    // The phrase runs past the end of the reference. In the made file the link's target and
    // closing brace stand between "::" and " for", so it is found only if the search goes over the
    // text as shown.
    ASSERT_EQ(Help_RunFind("note Usage:: for", path.c_str()), 0);
    bool listed = false;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        for (int r = 0; r < 25; ++r) {
            if (Headless::RowOf(s, r).find("Screens holding \"note Usage:: for\": 1") !=
                std::string::npos)
                listed = true;
        }
    }
    EXPECT_TRUE(listed);
}

TEST_F(InfoTest, ACopyMadeByAnotherVersionIsMadeAgain) {
    std::string path = Copy("plain.info");
    std::string made, why;
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &made, &why)) << why;
    std::string copy = made.substr(dir.path.size() + 1);
    std::string text = dir.Read(copy);
    // The made file's remark carries the maker's version after ": v". The manual itself stays
    // untouched in this test, so it gives no cause for making the copy again.
    size_t version = text.find(": v");
    ASSERT_NE(version, std::string::npos);
    // A copy as an older maker wrote it: another version, no links.
    std::string old = text.substr(0, version) + ": v1" + text.substr(text.find(' ', version + 2));
    size_t links = old.find("::LINKS");
    ASSERT_NE(links, std::string::npos);
    // Takes out the whole line with its newline. The length is the distance from the keyword to
    // just past the line's end.
    old.erase(links, old.find('\n', links) + 1 - links);
    dir.Write(copy, old);
    std::string again;
    ASSERT_TRUE(InfoHelp_Prepare(path.c_str(), &again, &why));
    EXPECT_EQ(again, made);
    // Compares the whole file with the first copy, so the links line has to be back as well as the
    // version.
    EXPECT_EQ(dir.Read(copy), text) << "made again as this version makes it";
}

} // namespace

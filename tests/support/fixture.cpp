/*
 * Gives each headless test a reset platform and shell state, fails it if a dialog read from an
 * empty key queue, and supplies scratch directories and fixture paths.
 */
#include "support/fixture.h"

#include "screen/video.h"
#include "shell/shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void HeadlessTest::SetUp() {
    // No test writes an index into the real cache directory; one that tests
    // the cache names a directory of its own.
    setenv("XDG_CACHE_HOME", "/dev/null/no-cache", 1);
    // /dev/null is not a directory, so nothing can be created beneath it.
    setenv("XDG_STATE_HOME", "/dev/null/no-state", 1);
    Headless::Reset();
    Shell_ResetForTests();
}

void HeadlessTest::TearDown() {
    EXPECT_EQ(Headless::DryReads(), 0) << "a dialog read from an empty key queue";
    Shell_ResetForTests();
}

void HeadlessTest::StartScreen(int mode) {
    Headless::SetStartMode(mode, 0);
    ASSERT_EQ(Scr_Init(), 1);
    Headless::ClearRefreshes();
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavrino-test-XXXXXX").string();
    // mkdtemp replaces the X's in place and so needs a writable buffer. On failure path stays
    // empty, and the destructor then removes nothing.
    char* made = mkdtemp(tmpl.data());
    if (made != nullptr) path = made;
}

TempDir::~TempDir() {
    // With an error_code the removal reports failure without throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FixturePath(const std::string& name) {
    return std::string(TAVRINO_FIXTURES) + "/" + name;
}

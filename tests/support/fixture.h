// The base of the headless behaviour tests: a fresh platform and fresh module
// state for every test (and again after it), and a check that no dialog read
// from an empty key queue.
#pragma once

#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <string>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Brings the screen up in the given start mode, as the start-up does.
    void StartScreen(int mode = 3);
};

// Queues the PC keyboard pair of one key.
namespace PcKeys {
inline void Down() { Headless::PushKey(0, 80); }
inline void Up() { Headless::PushKey(0, 72); }
inline void PgDn() { Headless::PushKey(0, 81); }
inline void PgUp() { Headless::PushKey(0, 73); }
inline void Home() { Headless::PushKey(0, 71); }
inline void End() { Headless::PushKey(0, 79); }
inline void Enter() { Headless::PushKey(13, 28); }
inline void Esc() { Headless::PushKey(27, 1); }
} // namespace PcKeys

// A scratch directory for the test, removed afterwards.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string File(const std::string& name) const { return path + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
};

// The fixture file's path under tests/fixtures.
std::string FixturePath(const std::string& name);

// True in the build that runs the suite under the address and undefined
// behaviour sanitizers, whose allocator answers an impossible request itself.
constexpr bool SanitizerBuild() { return TAVRINO_SANITIZED != 0; }

// The base of the headless behaviour tests: fresh platform and screen state for
// every test, and a check that no dialog read from an empty key queue.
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

// Each test runs in a fresh, empty working folder (the reader writes debug.log, temporary files
// and history.tmp into its current directory), removed again afterwards.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

class TestDir {
public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// A gtest fixture that gives every test its own TestDir.
class InTempDir : public ::testing::Test {
protected:
    TestDir dir;
};

// File helpers for fixtures, relative to the current directory.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Names in the current directory (no "." or ".."), sorted.
std::vector<std::string> listDir(const std::string& path = ".");
// The lines of debug.log with their "file:line: " prefix removed.
std::vector<std::string> logMessages();
bool logContains(const std::string& message);
// Runs a shell command line; returns its exit status (0..255, or -1) and collects its output.
int runCommand(const std::string& commandLine, std::string* output = nullptr);
// Path of a program built into build/bin.
std::string binPath(const std::string& name);

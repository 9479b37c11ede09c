// The demo magazine that the build makes (build/demo/data.rs), read with the editors' tool as an
// editor would: the archive decodes, every article lays out in both column modes, every panel
// draws, and every article the search indexes carries its three fields.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestDir.h"

namespace {

// The lowest article area of the demo's panels: a line that fits there fits in every panel.
constexpr int AREA_HEIGHT = 364;

class DemoMagazine : public InTempDir {
protected:
    void SetUp() override {
        std::string archive = std::string(QW_BIN_DIR) + "/../demo/data.rs";
        ASSERT_TRUE(fileExists(archive)) << archive << " is missing: build the demo target";
        ASSERT_EQ(runCommand("ln -s '" + archive + "' data.rs"), 0);
    }
    int tool(const std::string& args, std::string* output = nullptr) {
        return runCommand(binPath("quillwort-tool") + " " + args + " 2>&1", output);
    }
    // The lines of an archive entry.
    std::vector<std::string> entryLines(const std::string& name) {
        std::string out;
        EXPECT_EQ(tool("extract data.rs " + name + " entry.txt", &out), 0) << out;
        std::istringstream in(readFile("entry.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

TEST_F(DemoMagazine, ArchiveDecodesWhole) {
    std::string out;
    EXPECT_EQ(tool("verify data.rs", &out), 0) << out;
}

TEST_F(DemoMagazine, EveryArticleLaysOutInBothColumnModes) {
    std::vector<std::string> articles = entryLines("DATA/configs/search.lst");
    ASSERT_GE(articles.size(), 3u);
    for (const std::string& article : articles)
        for (const char* mode : {"", " --one-column"}) {
            SCOPED_TRACE(article + mode);
            std::string out;
            EXPECT_EQ(tool("layout " + article + " --height " + std::to_string(AREA_HEIGHT) + mode + " >/dev/null", &out),
                      0)
                << out;
        }
}

TEST_F(DemoMagazine, EveryPanelDrawsWithTheIndex) {
    std::vector<std::string> panels = entryLines("DATA/configs/panels.txt");
    ASSERT_GE(panels.size(), 3u);
    for (const std::string& panel : panels) {
        SCOPED_TRACE(panel);
        std::string out;
        EXPECT_EQ(tool("panel " + panel + " frame.png --article DATA/arts/index.art --mouse 320 470", &out), 0) << out;
        EXPECT_TRUE(fileExists("frame.png"));
        std::remove("frame.png");
    }
}

TEST_F(DemoMagazine, EverySearchedArticleHasAuthorTitleAndKeywords) {
    for (const std::string& article : entryLines("DATA/configs/search.lst")) {
        SCOPED_TRACE(article);
        std::string text;
        for (const std::string& line : entryLines(article)) text += line + "\n";
        for (const char* tag : {"<#AUTHOR#>", "<#TITLE#>", "<#KEYWORDS#>"}) EXPECT_NE(text.find(tag), std::string::npos) << tag;
    }
}

// A copy of the loose magazine must work for another user, so every file the generator makes is
// readable to all, pictures written through the GIF library included.
TEST_F(DemoMagazine, GeneratedFilesAreReadableToEveryone) {
    const std::string generate = binPath("quillwort-demogen") + " '" + QW_SOURCE_DIR + "/demo' gen 2>&1";
    std::string out;
    ASSERT_EQ(runCommand("umask 022 && " + generate, &out), 0) << out;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("gen/magazine")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        struct stat st;
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << entry.path();
    }
    EXPECT_GT(files, 0);
}

}  // namespace

// quillwort-tool search: the results article the reader writes for a query.
#include <string>

#include "searchFixture.h"
#include "support/errorText.h"

namespace {

// Runs the tool as its own process and drives the reader's search box in this one, both on the
// magazine of writeMagazine, so the two articles can be compared byte for byte.
class SearchTool : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        writeMagazine();
    }
    // The arguments join the command line as they stand, so a query holding characters such as <
    // or # has to bring its own quotes.
    static int run(const std::string& arguments, std::string* output = nullptr) {
        return runCommand(binPath("quillwort-tool") + " search " + arguments, output);
    }
    // Types query into the reader's search box and presses Enter; returns the article written.
    std::string readerArticle(const std::string& query) {
        EXPECT_EQ(messageOf(Search::start()), "");
        char path[1024] = {};
        int searchMode = 1;
        EXPECT_EQ(messageOf(Search::frame(path, searchMode, screen)), "");
        // Shift is held only after the opening frame, which clears the keys already down. It stays
        // down for the whole query: a colon is typed as shifted ';', while letters, '<' and '#'
        // come out unchanged.
        hold(SDLK_LSHIFT);
        for (char c : query) {
            hold(c == ':' ? ';' : uint8_t(c));
            EXPECT_EQ(messageOf(Search::frame(path, searchMode, screen)), "");
        }
        hold(SDLK_RETURN);
        EXPECT_EQ(messageOf(Search::frame(path, searchMode, screen)), "");
        Search::stop();
        return readFile("search_0.art");
    }
};

TEST_F(SearchTool, WritesTheArticleTheReaderWrites) {
    for (const char* query : {"t:river", "k:<#b"}) {
        SCOPED_TRACE(query);
        const std::string expected = readerArticle(query);
        // Both rounds read search_0.art, so finding 'k' here in the second shows that the first
        // round's 't' article was replaced.
        ASSERT_NE(expected.find(std::string("<#COLOR:FF00#>") + query[0]), std::string::npos);
        EXPECT_EQ(run(std::string("'") + query + "' out.art"), 0);
        EXPECT_EQ(readFile("out.art"), expected);
        std::string output;
        EXPECT_EQ(run(std::string("'") + query + "'", &output), 0);
        EXPECT_EQ(output, expected);
    }
    EXPECT_NE(readFile("out.art").find("<<#COLOR:FF00#>#b"), std::string::npos);
}

TEST_F(SearchTool, CutsTheQueryAtTheBoxLength) {
    std::string output;
    EXPECT_EQ(run(std::string(70, 'q'), &output), 0);
    // The line end right after the 60th q shows that the other ten were dropped.
    EXPECT_NE(output.find("<#COLOR:FF00#>" + std::string(60, 'q') + "\n"), std::string::npos);
}

TEST_F(SearchTool, BadArgumentsAndBrokenFiles) {
    std::string output;
    EXPECT_EQ(run("", &output), 2);
    EXPECT_NE(output.find("usage: quillwort-tool search QUERY [OUT.art]"), std::string::npos);
    EXPECT_EQ(run("a b c"), 2);
    writeFile("b.art", "<#AUTHOR#>Bob\n");
    EXPECT_EQ(run("x", &output), 1);
    EXPECT_EQ(output, "Broken !\n");
    // b.art is still broken, yet the message changes, because the list is opened before the
    // articles it names.
    std::remove("search.lst");
    EXPECT_EQ(run("x", &output), 1);
    EXPECT_EQ(output, "Cannot open search list !\n");
    EXPECT_EQ(run("x no/such/folder.art", &output), 1);
}

}  // namespace

// Quick pointer input in a whole run: a tap whose press and release arrive before one frame.
#include <algorithm>
#include <string>

#include "readerRun.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

class QuickPointer : public InTempDir {
protected:
    void SetUp() override {
        writeFixtureMagazine();
        prepareRunFolder();
    }
};

}  // namespace

TEST_F(QuickPointer, APressAndItsReleaseInOnePassFollowTheLinkOnce) {
    // 26 rows below the top and 4 pixels into the text is the point clickLink(0) uses: the first
    // letter of the index's first link.
    const std::string at = std::to_string(FIXTURE_TEXT_X + 4) + " " + std::to_string(FIXTURE_TOP + 26);
    // The motion gets a frame of its own, so the pointer already rests on the link. No frame line
    // parts press from release, so both are waiting when the next frame takes its input.
    const std::string tap = "motion " + at + "\nframe\npress 1 " + at + "\nrelease 1 " + at + "\nframe\nframe\n";
    RunResult run = runProgram(acceptForm() + throughOpeningCover() + tap + tapKey("escape") + "frame\n" +
                               tapKey("escape") + "frame\n");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> log = logMessages();
    // Whole lines are counted, so a tap acted on twice would give 2 and fail.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Registering as used: [ART:DATA/arts/other.art]"), 1);
    EXPECT_TRUE(logContains("Parsing: [DATA/arts/other.art]"));
}

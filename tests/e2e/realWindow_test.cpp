// The reader in a real window on a virtual X display (Xvfb): what the user sees, taken from the
// display itself with ImageMagick's `import`, not from the reader's own surface.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/pixload.h"
#include "readerRun.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/settingsFile.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

bool readPicture(const std::string& path, Picture& p) {
    uint32_t* block = nullptr;
    if (!kwLoadPicture(path.c_str(), &p.width, &p.height, &block, 0, 0, 0)) return false;
    p.pixels.assign(block, block + size_t(p.width) * p.height);
    for (uint32_t& v : p.pixels) v &= 0xffffff;
    kwFreePicture(block);
    return true;
}

bool have(const char* program) { return runCommand(std::string("command -v ") + program + " >/dev/null") == 0; }

std::string restingOnTheIndex();

// An Xvfb display of its own for each test, ended with it.
class RealWindow : public InTempDir {
protected:
    void SetUp() override {
        if (!have("Xvfb") || !have("import") || !have("xdotool")) GTEST_SKIP() << "needs Xvfb, import and xdotool";
        prepareRunFolder();
        // On a loaded machine a new display now and then never takes clients: it gets two more tries.
        for (int attempt = 0; attempt < 3 && display.empty(); ++attempt) startDisplay();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start:\n" << readFile("xvfb.log");
    }
    // A display of its own, once it answers a client; display stays empty when it does not.
    void startDisplay() {
        if (fileExists("xvfb.pid")) runCommand("kill $(cat xvfb.pid); rm -f xvfb.pid");
        std::remove("display.txt");
        ASSERT_EQ(runCommand("Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>display.txt "
                             ">>xvfb.log 2>&1 & echo $! > xvfb.pid"),
                  0);
        for (int i = 0; i < 500 && readFile("display.txt").find('\n') == std::string::npos; ++i) usleep(10000);
        const std::string written = readFile("display.txt");
        if (written.find('\n') == std::string::npos) return;
        char name[32];
        std::snprintf(name, sizeof name, ":%d", std::atoi(written.c_str()));
        for (int i = 0; i < 100; ++i) {
            if (runCommand(std::string("DISPLAY=") + name + " xdotool getdisplaygeometry >/dev/null 2>&1") == 0) {
                display = name;
                return;
            }
            usleep(50000);
        }
    }
    void TearDown() override {
        stopReader();
        if (fileExists("wm.pid")) runCommand("kill $(cat wm.pid)");
        if (fileExists("xvfb.pid")) runCommand("kill $(cat xvfb.pid)");
    }

    // Starts the reader in the background in a real window on the display: on a script of input
    // events, or (with an empty script) on the display's own input.
    void startReader(const std::string& script, const std::string& arguments) {
        std::string scripted;
        if (!script.empty()) {
            writeFile("script.txt", script);
            scripted = " QUILLWORT_INPUT_SCRIPT=script.txt";
        }
        std::string command = "env DISPLAY=" + display +
                              " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TMPDIR=$PWD/tmpdir PATH=$PWD/bin:$PATH" +
                              scripted + " " + binPath("quillwort") + " " + arguments +
                              " >reader.out 2>&1 & echo $! > reader.pid";
        ASSERT_EQ(runCommand(command), 0);
    }
    // Input as the display's user gives it.
    void xdotool(const std::string& arguments) {
        EXPECT_EQ(runCommand("DISPLAY=" + display + " timeout 10 xdotool " + arguments), 0) << arguments;
    }
    bool startWindowManager() {
        if (!have("openbox")) return false;
        return runCommand("DISPLAY=" + display + " openbox >/dev/null 2>&1 & echo $! > wm.pid") == 0;
    }
    void stopReader() {
        if (!fileExists("reader.pid")) return;
        // A scripted run resting on a stopped clock reads no signal's quit request: it is killed.
        runCommand(
            "kill -9 $(cat reader.pid) 2>/dev/null; while kill -0 $(cat reader.pid) 2>/dev/null; do sleep 0.05; done");
        std::remove("reader.pid");
    }

    // The reader's window as the display shows it, once the index is open and three captures a
    // moment apart agree (the script has reached the still picture it rests on; on a loaded
    // machine a window can rest a moment on an earlier picture, or before it is scaled).
    bool captureWindow(const std::string& name, Picture& picture) {
        for (int i = 0; i < 200 && !logContains("Parsing: [DATA/arts/index.art]"); ++i) usleep(50000);
        std::string find = "DISPLAY=" + display + " timeout 10 xdotool search --name '^Quillwort#4$' | tail -1";
        std::string previous;
        int agreeing = 0;
        for (int i = 0; i < 150; ++i) {
            usleep(100000);
            std::string id;
            if (runCommand(find, &id) != 0 || id.empty()) continue;
            id = id.substr(0, id.find('\n'));
            if (runCommand("DISPLAY=" + display + " timeout 10 import -window " + id + " " + name) != 0) continue;
            std::string now = readFile(name);
            agreeing = !now.empty() && now == previous ? agreeing + 1 : 0;
            if (agreeing == 2) return readPicture(name, picture);
            previous = now;
        }
        return false;
    }

    // The reader resting on the index, captured. A media layer that could not reach the display
    // on a loaded machine ("SDL: Cannot init !") gets one more start.
    bool captureRestingWindow(const std::string& arguments, const std::string& name, Picture& picture) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            startReader(restingOnTheIndex(), arguments);
            if (captureWindow(name, picture)) return true;
            if (readFile("reader.out").find("SDL: Cannot init !") == std::string::npos) return false;
            stopReader();
        }
        return false;
    }

    std::string display;
};

// The fixture magazine's index article, then the clock stops and the script waits for ever, so
// that the window rests on one picture.
std::string restingOnTheIndex() {
    return acceptForm() + throughOpeningCover() + "motion 630 10\nframe\nframe\nclock 0\nwait 1\n";
}

}  // namespace

TEST_F(RealWindow, TwiceTheScaleShowsEachPixelAsASharpSquareOfFour) {
    writeFixtureMagazine();
    writeSettings(32, 1, /*fullScreen=*/0);
    Picture one, two;
    ASSERT_TRUE(captureRestingWindow("--scale 1", "one.png", one)) << readFile("reader.out");
    stopReader();
    ASSERT_TRUE(captureRestingWindow("--scale 2", "two.png", two)) << readFile("reader.out");
    ASSERT_EQ(one.width, 640);
    ASSERT_EQ(one.height, 480);
    ASSERT_EQ(two.width, 1280);
    ASSERT_EQ(two.height, 960);
    long differing = 0;
    for (int y = 0; y < two.height; ++y)
        for (int x = 0; x < two.width; ++x) differing += two.at(x, y) != one.at(x / 2, y / 2);
    EXPECT_EQ(differing, 0) << "pixels of the 2x window that are not their 1x pixel";
}

// Full screen scaled to the 1600 x 1200 desktop is 2.5 times 640 x 480. The opening cover hides the
// pointer, and the window manager's full screen grabs it: the pointer must still move, hover and
// click in the reader's own coordinates.
TEST_F(RealWindow, AFullScreenScaledToTheDesktopFollowsThePointer) {
    if (!startWindowManager()) GTEST_SKIP() << "needs openbox";
    writeFixtureMagazine();
    startReader("", "");
    usleep(1500000);
    xdotool("key Return");  // the setup form's OK; the settings' defaults are full screen
    usleep(8000000);        // the opening cover and its dissolve
    const int x = FIXTURE_TEXT_X + 4, y = FIXTURE_TOP + 26;  // the index's first link, other.art
    xdotool("mousemove " + std::to_string(x * 5 / 2) + " " + std::to_string(y * 5 / 2));
    usleep(500000);
    xdotool("click 1");
    for (int i = 0; i < 50 && !logContains("Parsing: [DATA/arts/other.art]"); ++i) usleep(100000);
    EXPECT_TRUE(logContains("Registering as used: [ART:DATA/arts/other.art]")) << readFile("reader.out");
}

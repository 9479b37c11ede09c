// The reader as a desktop installs it: make install into a folder, the files the desktop reads
// checked by their own validators, the installed reader opening a magazine by path or the demo,
// and a magazine on a folder it cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/pixload.h"
#include "readerRun.h"
#include "resfs/writeFolder.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace fs = std::filesystem;

namespace {

const std::string BUILD_DIR = std::string(QW_BIN_DIR) + "/..";
const std::string MANIFEST = BUILD_DIR + "/install_manifest.txt";
const std::string APP_ID = "org.quillwort.Reader";

// The setup form accepted, then the closing cover and the end.
const std::string SHORT_RUN = acceptForm() +
                              "key down escape\nframe\nkey up escape\nframe\nframe\n"
                              "key down escape\nframe\n";

// The headless environment of readerRun's runs, for commands run elsewhere than the test's folder.
std::string headless(const std::string& top) {
    return "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0 TMPDIR='" + top +
           "/tmpdir' PATH='" + top + "/bin:/usr/bin:/bin' XDG_STATE_HOME='" + top + "/state' ";
}

// Runs a command with standard error kept apart from standard output.
int runKeepingErrors(const std::string& command, std::string* errors) {
    const std::string file = fs::current_path().string() + "/errors.txt";
    int status = runCommand("( (" + command + ") 2>'" + file + "' >/dev/null )");
    *errors = readFile(file);
    return status;
}

// make install's own step into DESTDIR `root`, keeping the build's manifest of a real install.
class Installed {
public:
    explicit Installed(const std::string& root) : root_(root) {
        hadManifest_ = fileExists(MANIFEST);
        if (hadManifest_) savedManifest_ = readFile(MANIFEST);
        std::string output;
        status = runCommand("DESTDIR='" + root + "' cmake --install '" + BUILD_DIR + "' --prefix /usr", &output);
        installOutput = output;
        manifest = readFile(MANIFEST);
    }
    // Uninstalls with the project's own step; the manifest's files must all be gone.
    int uninstall(std::string* output) {
        return runCommand("DESTDIR='" + root_ + "' cmake -DMANIFEST='" + MANIFEST + "' -P '" + QW_SOURCE_DIR +
                              "/cmake/uninstall.cmake'",
                          output);
    }
    ~Installed() {
        if (hadManifest_)
            writeFile(MANIFEST, savedManifest_);
        else
            std::remove(MANIFEST.c_str());
    }
    int status = -1;
    std::string installOutput;
    std::string manifest;

private:
    std::string root_;
    bool hadManifest_ = false;
    std::string savedManifest_;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The width and height a PNG file's header gives.
std::pair<int, int> pngSize(const std::string& path) {
    std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

// The fixture magazine, packed, in the folder "mag" of `top` (the current folder).
void writePackedMagazine(const std::string& top) {
    fs::create_directories("mag");
    ASSERT_EQ(chdir("mag"), 0);
    writeFixtureMagazine();
    packFixtureMagazine();
    ASSERT_EQ(chdir(top.c_str()), 0);
}

}  // namespace

TEST(Install, PutsWhatTheDesktopReadsValidAndTheReaderOpensMagazinesByPathOrTheDemo) {
    TestDir dir;
    const std::string top = dir.path();
    const std::string root = top + "/root";
    Installed install(root);
    ASSERT_EQ(install.status, 0) << install.installOutput;

    const std::string share = root + "/usr/share/";
    struct Validator {
        const char* what;
        std::string command;
    } validators[] = {
        {"desktop entry", "desktop-file-validate '" + share + "applications/" + APP_ID + ".desktop'"},
        {"AppStream metadata", "appstreamcli validate --no-net '" + share + "metainfo/" + APP_ID + ".metainfo.xml'"},
        {"reader's man page", "man --warnings -l '" + share + "man/man1/quillwort.1'"},
        {"tool's man page", "man --warnings -l '" + share + "man/man1/quillwort-tool.1'"},
    };
    for (const Validator& v : validators) {
        SCOPED_TRACE(v.what);
        std::string errors;
        EXPECT_EQ(runKeepingErrors("MANWIDTH=80 " + v.command, &errors), 0) << errors;
        EXPECT_EQ(errors, "");
    }
    const std::string desktop = readFile(share + "applications/" + APP_ID + ".desktop");
    EXPECT_NE(desktop.find("\nExec=quillwort %f\n"), std::string::npos);
    for (int size : {32, 64, 128, 256}) {
        std::string box = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(share + "icons/hicolor/" + box + "/apps/" + APP_ID + ".png"), std::make_pair(size, size))
            << box;
    }
    const std::string manPage = readFile(share + "man/man1/quillwort-tool.1");
    for (const char* subcommand : {"pack", "list", "extract", "verify", "pix", "gif", "text", "layout", "render",
                                   "panel", "shot", "music", "search", "check", "export\\-epub", "export\\-html"}) {
        bool listed = false;
        for (const char* macro : {"\n.BI ", "\n.BR "})
            listed = listed || manPage.find(macro + std::string(subcommand) + " ") != std::string::npos;
        EXPECT_TRUE(listed) << subcommand;
    }

    // A magazine elsewhere, given by its folder and by its archive; then none at all.
    const std::string reader = root + "/usr/bin/quillwort";
    prepareRunFolder();
    writePackedMagazine(top);
    fs::create_directories("elsewhere");
    writeFile("script.txt", SHORT_RUN);
    struct Run {
        const char* what;
        std::string argument;
        std::string log;  // where the run's log lands
    } runs[] = {
        {"a folder", " ../mag", "mag/debug.log"},
        {"a data.rs", " ../mag/data.rs", "mag/debug.log"},
        {"nothing, in an empty folder", "", "root/usr/share/quillwort/demo/debug.log"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        std::remove(r.log.c_str());
        std::string errors;
        int status = runKeepingErrors(
            "cd elsewhere && " + headless(top) + "QUILLWORT_INPUT_SCRIPT=../script.txt " + reader + r.argument,
            &errors);
        EXPECT_EQ(status, 0) << errors;
        std::vector<std::string> log = lines(readFile(r.log));
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("App finished normaly !"), std::string::npos) << log.back();
        bool demo = r.argument.empty();
        EXPECT_EQ(errors.find("opening the demo magazine") != std::string::npos, demo) << errors;
        EXPECT_EQ(listDir("elsewhere"), std::vector<std::string>{}) << "the run wrote into the folder it started in";
    }
    std::string errors;
    EXPECT_EQ(runKeepingErrors("cd elsewhere && " + reader + " ../elsewhere", &errors), 1);
    EXPECT_NE(errors.find("is no magazine"), std::string::npos) << errors;
    // The tool works in the folder -C names; both programs give the one version.
    const std::string tool = root + "/usr/bin/quillwort-tool";
    EXPECT_EQ(runKeepingErrors("cd elsewhere && " + tool + " -C ../mag verify data.rs", &errors), 0) << errors;
    std::string readerVersion, toolVersion;
    EXPECT_EQ(runCommand(reader + " --version", &readerVersion), 0);
    EXPECT_EQ(runCommand(tool + " --version", &toolVersion), 0);
    ASSERT_EQ(readerVersion.rfind("quillwort ", 0), 0u) << readerVersion;
    const std::string version = readerVersion.substr(10, readerVersion.find('\n') - 10);
    EXPECT_EQ(toolVersion, "quillwort-tool " + version + "\n");
    EXPECT_NE(manPage.find("\"quillwort " + version + "\""), std::string::npos);

    std::string output;
    ASSERT_EQ(install.uninstall(&output), 0) << output;
    for (const std::string& file : lines(install.manifest)) EXPECT_FALSE(fileExists(root + file)) << file;
    EXPECT_TRUE(fileExists(root + "/usr/share/quillwort/demo/debug.log")) << "not the install's: it stays";
}

namespace {

// Pixels of a shot (0x00RRGGBB); empty when it does not load.
std::vector<uint32_t> shotPixels(const std::string& path) {
    int width = 0, height = 0;
    uint32_t* block = nullptr;
    kwPixLoaderInit();
    std::vector<uint32_t> pixels;
    if (kwLoadPicture(path.c_str(), &width, &height, &block, 0, 0, 0) && width == 640 && height == 480) {
        pixels.assign(block, block + 640 * 480);
        for (uint32_t& p : pixels) p &= 0xffffff;
    }
    if (block) kwFreePicture(block);
    kwPixLoaderDeInit();
    return pixels;
}

// How many pixels of the index article's link `index` (its row of text) differ between two shots.
long linkRowDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int index) {
    long count = 0;
    for (int y = FIXTURE_TOP + 20 + 16 * index; y < FIXTURE_TOP + 36 + 16 * index; ++y)
        for (int x = 0; x < 640; ++x) count += a[size_t(y) * 640 + x] != b[size_t(y) * 640 + x];
    return count;
}

constexpr unsigned NOBODY = 65534;

}  // namespace

// The magazine's folder cannot be written: what the reader writes goes to the magazine's own state
// folder, and is read from there the next time. As root, where permissions stop no write, the
// reader runs as the user nobody instead.
TEST(ReadOnlyMagazine, AFollowedLinkIsRememberedInTheStateFolderAndShownVisitedNextTime) {
    TestDir dir;
    const std::string top = dir.path();
    prepareRunFolder();
    writePackedMagazine(top);
    fs::create_directories("state");
    fs::create_directories("shots");
    std::string asUser;
    if (getuid() == 0) {
        if (runCommand("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "running as root, where a folder without write permission can still be written, and "
                            "setpriv is missing to run the reader as another user";
        for (const char* folder : {"state", "shots", "tmpdir", "bin"}) ASSERT_EQ(chown(folder, NOBODY, NOBODY), 0);
        ASSERT_EQ(chmod(top.c_str(), 0755), 0);
        asUser =
            "setpriv --reuid=" + std::to_string(NOBODY) + " --regid=" + std::to_string(NOBODY) + " --clear-groups ";
        if (runCommand(asUser + "sh -c 'cd \"" + top + "/mag\" && exec " + binPath("quillwort") +
                       " --version' >/dev/null") != 0)
            GTEST_SKIP() << "running as root, where a folder without write permission can still be written, and "
                            "the user nobody cannot reach the build's programs or this test's folder";
    }
    ASSERT_EQ(chmod("mag", 0555), 0);
    const std::vector<std::string> shipped = listDir("mag");

    const std::string showIndex = throughOpeningCover();
    writeFile("before.txt", showIndex + "shot before\n");
    writeFile("follow.txt", acceptForm() + showIndex + clickLink(1) + "frame\n" + tapKey("escape") +
                                "frame\nframe\nkey down escape\nframe\n");
    writeFile("after.txt", showIndex + "shot after\n");
    const std::string inMagazine = "cd mag && " + asUser + headless(top);
    const std::string tool = binPath("quillwort-tool") + " shot ";
    std::string output;
    ASSERT_EQ(runCommand(inMagazine + tool + "../before.txt ../shots", &output), 0) << output;
    ASSERT_EQ(runCommand(inMagazine + "QUILLWORT_INPUT_SCRIPT=../follow.txt " + binPath("quillwort"), &output), 0)
        << output;
    ASSERT_EQ(runCommand(inMagazine + tool + "../after.txt ../shots", &output), 0) << output;

    EXPECT_EQ(listDir("mag"), shipped);
    const std::string state = stateFolderFor(top + "/state", top + "/mag");
    EXPECT_EQ(readFile(state + "/history.tmp"), "ART:DATA/arts/long.art:ALT:the long one\n");
    std::vector<std::string> log = lines(readFile(state + "/debug.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().find("App finished normaly !") == std::string::npos, false) << log.back();

    std::vector<uint32_t> before = shotPixels("shots/before.png"), after = shotPixels("shots/after.png");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // The first link is the keyboard cursor's, lit in both; the second is the one followed.
    EXPECT_GT(linkRowDifferences(before, after, 1), 0) << "the followed link keeps its colour";
    EXPECT_EQ(linkRowDifferences(before, after, 2), 0) << "a link never followed changes colour";
    chmod("mag", 0755);
}

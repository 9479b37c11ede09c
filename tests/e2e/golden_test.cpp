// A scripted session of the reader on the fixture magazine, its pictures compared with golden
// ones (tests/e2e/golden): where a picture is the clearest statement of a behaviour (covers, each
// transition half-way, the picture view, the link cursor). On a mismatch the picture the reader
// drew is written beside the golden one as NAME.actual.png; QW_UPDATE_GOLDEN=1 rewrites the goldens.
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/pixload.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

const std::string GOLDEN = std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/";

struct Picture {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Picture readPicture(const std::string& path) {
    Picture p;
    uint32_t* block = nullptr;
    if (!kwLoadPicture(path.c_str(), &p.width, &p.height, &block, 0, 0, 0)) return p;
    p.pixels.assign(block, block + size_t(p.width) * p.height);
    for (uint32_t& v : p.pixels) v &= 0xffffff;
    kwFreePicture(block);
    p.ok = true;
    return p;
}

// How many pixels differ.
long differences(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

class GoldenSession : public InTempDir {};

}  // namespace

TEST_F(GoldenSession, TheSessionLooksAsItDid) {
    writeFixtureMagazine();
    std::string output;
    ASSERT_EQ(runCommand(binPath("quillwort-tool") + " shot " + GOLDEN + "session.txt .", &output), 0) << output;
    const bool update = std::getenv("QW_UPDATE_GOLDEN") != nullptr;
    kwPixLoaderInit();
    for (const char* name : {"cover", "dissolve", "cursor", "page_dissolve", "page_crossfade", "page_slide",
                             "page_turn", "picture_fading", "picture", "closing"}) {
        SCOPED_TRACE(name);
        const std::string shot = std::string(name) + ".png";
        const std::string golden = GOLDEN + shot;
        Picture actual = readPicture(shot);
        ASSERT_TRUE(actual.ok);
        if (update) {
            writeFile(golden, readFile(shot));
            continue;
        }
        Picture expected = readPicture(golden);
        ASSERT_TRUE(expected.ok) << "no golden picture " << golden;
        long diff = differences(actual, expected);
        if (diff != 0) writeFile(GOLDEN + name + ".actual.png", readFile(shot));
        EXPECT_EQ(diff, 0) << "see " << GOLDEN << name << ".actual.png";
    }
    kwPixLoaderDeInit();
}

// Fuzz target: the music controller's module list, and a tune through a player back-end's load
// path and the render path. The first byte chooses: 0 the list (read by Music::start with a
// back-end that does nothing), 1 a tune as the FMOD back-end loads it, 2 as the BASS back-end
// does; the second byte is the quality.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "base/debug.h"
#include "input/SetupSettings.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "music/tuneLoad.h"
#include "resfs/ResourceFile.h"

namespace {

MusicBackEnd gSilent;

void readList() {
    orFatal(Music::start());
    orFatal(Music::select(int(musicState().tuneNames.size()) + 1));
    orFatal(Music::play("+PLIST", 0));
    orFatal(Music::tick());
    orFatal(Music::previous());
    Music::stop();
}

void playTune(int player, int quality) {
    auto tune = orFatal(loadTuneFor(player, "DATA/msx/f.mod", 0, tuneSettingsFor(player, quality)));
    std::vector<int16_t> block(2 * 2048);
    for (int i = 0; i < 8 && !tune->finished(); i++) tune->render(block.data(), 2048);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    gSilent.start = [] { return Status(); };
    gSilent.play = [](const char*, int) { return Status(); };
    gSilent.pause = [] {};
    gSilent.resume = [] {};
    gSilent.finished = [] { return 1; };
    gSilent.shutDown = [] {};
    setMusicBackEndForTests(&gSilent);
    theSetup.msxOn = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int mode = data[0] % 3;
    const int quality = 1 + data[1] % 3;
    const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (!fuzzWriteFile(mode == 0 ? "msx.txt" : "f.mod", file)) return 0;
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        fuzzCleanUpAfterEscape();
        Music::stop();
        return 0;
    }
    if (mode == 0) readList();
    else playTune(mode == 1 ? PLAYER_FMOD : PLAYER_BASS, quality);
    ResourceFile::close();
    return 0;
}

// Fuzz target: the music controller's module list, and a tune through a player back-end's load
// path and the render path. The first byte chooses: 0 the list (read by Music::start with a
// back-end that does nothing), 1 a tune as the FMOD back-end loads it, 2 as the BASS back-end
// does; the second byte is the quality. An error the music hands back ends the input; the music's
// scope stops it on the way out.
#include <cstdint>
#include <string>
#include <vector>

#include "base/debug.h"
#include "harness.h"
#include "input/SetupSettings.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "music/tuneLoad.h"
#include "resfs/ResourceFile.h"

namespace {

MusicBackEnd gSilent;

Status readList() {
    Expected<MusicScope> music = MusicScope::start();
    if (!music.ok()) return music.takeError();
    KW_TRY(Music::select(int(musicState().tuneNames.size()) + 1));
    KW_TRY(Music::play("+PLIST", 0));
    KW_TRY(Music::tick());
    KW_TRY(Music::previous());
    return {};
}

Status playTune(int player, int quality) {
    Expected<std::unique_ptr<ModuleTune>> loaded =
        loadTuneFor(player, "DATA/msx/f.mod", 0, tuneSettingsFor(player, quality));
    if (!loaded.ok()) return loaded.takeError();
    ModuleTune& tune = **loaded;
    std::vector<int16_t> block(2 * 2048);
    for (int i = 0; i < 8 && !tune.finished(); i++) tune.render(block.data(), 2048);
    return {};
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
    FuzzBlockCheck blocks;
    // The error only ends the input.
    (void)(mode == 0 ? readList() : playTune(mode == 1 ? PLAYER_FMOD : PLAYER_BASS, quality));
    ResourceFile::close();
    return 0;
}

#include "music/Music.h"

#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/debug.h"
#include "input/SetupSettings.h"
#include "music/musicController.h"
#include "music/tuneLoad.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

namespace {

constexpr uint32_t PLAY_LIST_CHECK_MS = 200;

MusicState gMusic;
const MusicBackEnd* gTestBackEnd = nullptr;
// Used only behind a test of musicActive, since it is null before the first start and after stop.
const MusicBackEnd* gBackEnd = nullptr;  // the started one, while the music is active

constexpr const char* MODULE_LIST_NAME = "DATA/configs/msx.txt";
constexpr const char* PLAYLIST_NAME = "+PLIST";

static_assert(MUSIC_NAME_SIZE == CONFIG_LINE_SIZE, "tune names are read as list lines");

void freeTuneNames() { std::vector<std::array<char, MUSIC_NAME_SIZE>>().swap(gMusic.tuneNames); }

Status readModuleList() {
    Expected<LockedPath> path = LockedPath::lock(MODULE_LIST_NAME);
    if (!path.ok()) return path.takeError();
    FileHandle list = FileHandle::open(path->path(), "rb");
    if (!list) return KW_ERROR("Cannot open modules list !");
    char line[MUSIC_NAME_SIZE];
    int count = 0;
    if (!readCutLine(list.get(), line) || std::sscanf(line, "%i", &count) != 1) return KW_ERROR("Internal error !");
    if (count <= 0 || count > MUSIC_MAX_TUNES) return KW_ERROR("MSX range error !");
    gMusic.tuneNames.resize(size_t(count));
    for (auto& name : gMusic.tuneNames) {
        if (!readCutLine(list.get(), name.data())) return KW_ERROR("Internal error !");
        // "+PLIST" as tune 0 would make the play list start itself for ever.
        if (std::strcmp(name.data(), PLAYLIST_NAME) == 0) return KW_ERROR("Modules list holds +PLIST as a tune !");
    }
    // Given back before the count is logged, so that a warning from the unlock comes first.
    list.reset();
    path->release();
    KW_LOG("Defaults MSXNUms [%i]", count);
    return {};
}

Status playNumber(int i) {
    gMusic.currentTune = i;
    return Music::play(gMusic.tuneNames[size_t(i)].data(), 0);
}

int tuneCount() { return int(gMusic.tuneNames.size()); }

}  // namespace

const MusicState& musicState() { return gMusic; }

void setMusicBackEndForTests(const MusicBackEnd* backEnd) { gTestBackEnd = backEnd; }

namespace Music {

Status start() {
    gMusic.musicActive = 0;
    if (!theSetup.msxOn) return {};
    gMusic = MusicState{};
    if (Status read = readModuleList(); !read.ok()) {
        freeTuneNames();
        return read;
    }
    gMusic.musicActive = 1;
    if (gTestBackEnd) {
        gBackEnd = gTestBackEnd;
    } else if (theSetup.player != PLAYER_FMOD) {
        KW_LOG("Will initialise BASS");
        gBackEnd = &bassBackEnd();
    } else {
        gBackEnd = &fmodBackEnd();
    }
    if (Status started = gBackEnd->start(); !started.ok()) {
        // A back-end that fails to start leaves no device open: nothing is left to stop.
        gMusic.musicActive = 0;
        gBackEnd = nullptr;
        freeTuneNames();
        return started;
    }
    gMusic.currentTune = theSetup.startTune;
    return {};
}

void stop() {
    freeTuneNames();
    if (!gMusic.musicActive) return;
    gMusic.musicActive = 0;
    gBackEnd->shutDown();
    gBackEnd = nullptr;
}

Status play(const char* name, int external) {
    if (!gMusic.musicActive) return {};
    KW_LOG("Wanna play: [%s]", name);
    if (std::strcmp(name, PLAYLIST_NAME) == 0) {
        KW_TRY(playNumber(0));
        KW_LOG("Entering playListMode");
        gMusic.tuneFinished = 0;
        gMusic.playListMode = 1;
        return {};
    }
    gMusic.playListMode = 0;
    gMusic.tuneFinished = 0;
    KW_LOG("Normal mode");
    if (fnamecmp(name, gMusic.currentName) == 0) return {};
    std::snprintf(gMusic.currentName, sizeof gMusic.currentName, "%s", name);
    return gBackEnd->play(gMusic.currentName, external);
}

Status select(int n) {
    if (!gMusic.musicActive) return {};
    int i = n % tuneCount();  // truncating: the remainder has the sign of n
    if (i < 0) i = -i;
    return playNumber(i);
}

Status next() {
    if (!gMusic.musicActive) return {};
    int i = gMusic.currentTune + 1;
    // Before the first choice by number the tune is the setup's startTune, which may lie anywhere.
    if (i >= tuneCount() || i < 0) i = 0;
    return playNumber(i);
}

Status previous() {
    if (!gMusic.musicActive) return {};
    int i = gMusic.currentTune - 1;
    if (i < 0 || i >= tuneCount()) i = tuneCount() - 1;
    return playNumber(i);
}

void togglePause() {
    if (!gMusic.musicActive) return;
    if (!gMusic.paused) {
        gMusic.paused = 1;
        gBackEnd->pause();
    } else {
        gMusic.paused = 0;
        gBackEnd->resume();
    }
}

Status tick() {
    if (!gMusic.musicActive || !gMusic.playListMode) return {};
    // The end of a tune is noticed by looking: an idle reader looks this often.
    requestFrameAt(kwTicks() + PLAY_LIST_CHECK_MS);
    gMusic.tuneFinished = gBackEnd->finished();
    if (gMusic.tuneFinished != 1) return {};
    KW_LOG("PLAYLIST_MODE:Next msx");
    KW_TRY(next());
    gMusic.playListMode = 1;
    return {};
}

}  // namespace Music

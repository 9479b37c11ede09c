// Tunes the music tests write themselves: a 4-channel MOD and an XM of a few rows, each with one
// short looped square-wave sample sounding from the first row, and the set-up shared by the tests
// (a magazine folder, default settings, the headless sound device).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "support/TestDir.h"

struct TuneShape {
    int rows = 8;   // rows played before the song ends
    int speed = 3;  // ticks per row, at 125 BPM (one tick is 1/50 s)
};

// A ProTracker module ("M.K.", 4 channels): one pattern whose last row breaks to the missing
// next order, so the song ends after `rows` rows.
std::string modBytes(const TuneShape& shape = {});
// An XM module (4 channels, one instrument with one sample) with one pattern of `rows` rows.
std::string xmBytes(const TuneShape& shape = {});
// How many frames the song lasts at `rate`.
size_t tuneFrames(const TuneShape& shape, int rate);

// DATA/configs/msx.txt in the current directory: the count line, then the names.
void writeModuleList(const std::string& countLine, const std::vector<std::string>& names);

// Every music test starts from the default settings with the archive-less layer and no back-end
// of its own, and leaves the controller stopped.
class MusicTest : public InTempDir {
protected:
    void SetUp() override;
    void TearDown() override;
};

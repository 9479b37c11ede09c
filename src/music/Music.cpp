// Stand-in until the controller lands: the music stays silent.
#include "music/Music.h"

namespace Music {
void start() {}
void stop() {}
void play(const char*, int) {}
void select(int) {}
void next() {}
void previous() {}
void togglePause() {}
void tick() {}
}  // namespace Music

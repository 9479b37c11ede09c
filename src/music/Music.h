// The music controller: the module list of DATA/configs/msx.txt, which tune plays, play-list
// mode, and the chosen player back-end. Every operation does nothing while the music is off.
// A tune that does not load, a broken module list and a back-end that cannot start hand back the
// error the reader stops with.
#pragma once
#include "base/Error.h"
#include "base/ServiceScope.h"

namespace Music {
// Reads the module list and starts the back-end chosen in the settings. Errors: "Cannot open
// modules list !", "Internal error !", "MSX range error !", "Modules list holds +PLIST as a tune
// !", and the back-end's own; the music then stays off and holds nothing.
Status start();
// Frees the list and shuts the back-end down.
void stop();
// Plays a tune by name: external 1 takes the name as an ordinary file path, 0 as a DATA/ name.
// "+SILENCE" stops the music, "+PLIST" enters play-list mode. The back-end's load error when the
// tune does not load.
Status play(const char* name, int external);
// Plays tune |n mod N| of the list.
Status select(int n);
Status next();
Status previous();
void togglePause();
// The play-list step, once per engine frame.
Status tick();
}  // namespace Music

// The music for the length of a scope: Music::start, and Music::stop when the scope ends.
using MusicScope = ServiceScope<Music::start, Music::stop>;

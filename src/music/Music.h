// The music controller: the module list of DATA/configs/msx.txt, which tune plays, play-list
// mode, and the chosen player back-end. Every operation does nothing while the music is off.
#pragma once

namespace Music {
// Reads the module list and starts the back-end chosen in the settings.
void start();
// Frees the list and shuts the back-end down.
void stop();
// Plays a tune by name: external 1 takes the name as an ordinary file path, 0 as a DATA/ name.
// "+SILENCE" stops the music, "+PLIST" enters play-list mode.
void play(const char* name, int external);
// Plays tune |n mod N| of the list.
void select(int n);
void next();
void previous();
void togglePause();
// The play-list step, once per engine frame.
void tick();
}  // namespace Music

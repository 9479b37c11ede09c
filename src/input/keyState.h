// Which keys are down, indexed by SDL key symbol (SDLK_LAST entries). Normally this is the media
// layer's own key-state array, kept up to date by its event pump; a headless run switches to a
// scripted array that its input script fills, since scripted events never reach the media layer.
// Everything that asks whether a key is held asks here.
#pragma once
#include <cstdint>

// The array in use: 1 for a key that is down. Never null; SDLK_LAST entries.
const uint8_t* kwKeyState();
// Marks one key as up in the array in use, so a held key counts once (a symbol outside
// 0 .. SDLK_LAST - 1 is ignored).
void clearKeyState(int sym);
// Marks every key as up in the array in use.
void clearAllKeyStates();

// On: kwKeyState answers from the scripted array (all keys up when switched on); off: from the
// media layer again.
void useScriptedKeyState(bool on);
// Sets one entry of the scripted array (down non-zero = 1); a symbol out of range is ignored.
void setScriptedKey(int sym, int down);

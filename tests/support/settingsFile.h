// The reader's settings file as the tests write it: the default settings record with the fields a
// test varies, in the current folder (where an empty or loose-file magazine finds it).
#pragma once

// Writes setup.cfg: the fifteen default settings (32-bit, little-endian, in file order) with this
// depth and player (1 the default back-end, 0 the other), then an empty music file name. A depth
// the reader does not offer makes the file out of range, as the fatal-error tests want. fullScreen 0
// gives a window.
void writeSettings(int bitsPerPixel, int player = 1, int fullScreen = 1);

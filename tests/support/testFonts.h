// The fonts an article needs, for tests that build one: a fixed font whose every cell is solid
// and a font pool holding DejaVu Sans as DATA/fonts/sans.ttf (copied into the working folder).
#pragma once

void startTestFonts();
void stopTestFonts();

// A small but complete magazine written by the tests into the current folder as loose files (an
// empty data.rs, so every DATA/ name is its bare file name): three panels (the first with a hit
// mask holding one button for each action code 1 to 17 along the bottom band, a scrollbar, a
// progress bar and an ALT box), the index, help and main-menu articles with a link of every kind,
// a long article, covers, the plasma map, the fonts, the search and ideal-page files and a
// module list that holds only silence.
#pragma once
#include <string>

// Where the fixture panel 0 puts things on the screen.
constexpr int FIXTURE_TOP = 40;        // the article area starts at this row
constexpr int FIXTURE_BOTTOM = 440;    // and ends here
constexpr int FIXTURE_TEXT_X = 20;     // the panel's text origin
constexpr int FIXTURE_BUTTON_Y = 450;  // the row through every button

// The screen x of the middle of the button with this action code (1 to 17).
int fixtureButtonX(int action);

void writeFixtureMagazine();

// The fixture's articles by their DATA/ names.
extern const char* const FIXTURE_LONG_ARTICLE;   // 60 numbered lines, line and page scrolling
extern const char* const FIXTURE_OTHER_ARTICLE;  // a short one with a link back to the index

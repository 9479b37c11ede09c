// The magazine's pictures: panels with their buttons, masks and controls, covers, the cursor and
// icon, the search box, the plasma map and the articles' illustrations.
#pragma once
#include <cstdint>
#include <string>

class Canvas;
struct Rgb;

// The theme's colours.
namespace theme {
constexpr uint32_t NAVY = 0x0b1426;
constexpr uint32_t DEEP = 0x14213d;
constexpr uint32_t INK = 0x1c2d52;
constexpr uint32_t AMBER = 0xf2a93b;
constexpr uint32_t GOLD = 0xffd27a;
constexpr uint32_t MOSS = 0x4f8a4b;
constexpr uint32_t FERN = 0x8cc084;
constexpr uint32_t CREAM = 0xf4ead2;
}  // namespace theme

// Panel pictures and the panel files that place them ("DATA/panels/NAME.pnl").
void makePanels();
void makeCovers();
// The cursor and the window icon; returns the icon (32 x 32).
Canvas makeCursorAndIcon();
// The desktop's icons of the program, `name`.png at 32, 64, 128 and 256 pixels under
// icons/hicolor/NxN/apps/ of the output folder: the window icon, each pixel a square block.
void writeDesktopIcons(const Canvas& icon, const std::string& name);
void makeSearchBox();
void makePlasma();
void makeIllustrations();

// Shared strokes of the artwork: a tuft of quill-like leaves growing from (x, y).
void drawQuillwortTuft(Canvas& canvas, float x, float y, float height, int leaves, Rgb colour, unsigned seed,
                       float alpha = 1.0f);
// A starry night gradient with a soft horizon glow.
void drawNightSky(Canvas& canvas, unsigned seed);

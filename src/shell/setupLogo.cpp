/*
 * Paints the logo in code, back to front: the background, two tufts of leaves, then the title,
 * each step covering what lies under it. Tufts and title sit at fixed coordinates meant for a 320
 * x 200 canvas, and the shading of water and leaves comes from blending two colours by a fraction.
 */
#include "shell/setupLogo.h"

#include <cmath>
#include "shell/formDraw.h"

namespace {

// Blends the three 8-bit channels one by one. t must stay within 0 to 1, or a channel could spill
// into its neighbour; at 0.5, 0x00 and 0xff give 128.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Night-blue water above, a darker bed below, with a few soft light bands.
void drawBackground(FormCanvas& c) {
    for (int y = 0; y < c.height; ++y) {
        double t = double(y) / (c.height - 1);
        uint32_t row = mix(0x0b1d3a, 0x1d5a6a, t);
        for (int x = 0; x < c.width; ++x) {
            double wave = 0.5 + 0.5 * std::sin(x * 0.035 + y * 0.11 + std::sin(y * 0.05) * 2.0);
            c.pixels[size_t(y) * c.width + x] = mix(row, 0x2f7f8f, wave * 0.18 * t);
        }
    }
    c.fill({0, 178, c.width, 22}, 0x14302a);
    for (int x = 0; x < c.width; ++x) {
        // Each column reaches down to row 178, the bed's first row, so the wavy edge leaves no
        // gap.
        int top = 176 + int(3 * std::sin(x * 0.07));
        c.fill({x, top, 1, 178 - top + 1}, 0x1c3d33);
    }
}

// One quill-shaped leaf: a tapering curve from the tuft's base, bent outwards.
void drawLeaf(FormCanvas& c, double baseX, double baseY, double angle, double length, uint32_t colour) {
    double tipX = baseX + std::sin(angle) * length, tipY = baseY - std::cos(angle) * length;
    // The control point takes only a fifth of the sideways shift, so the leaf rises first and
    // bends near its tip.
    double ctrlX = baseX + std::sin(angle) * length * 0.2, ctrlY = baseY - length * 0.75;
    for (int i = 0; i <= 120; ++i) {
        double t = i / 120.0;
        double x = (1 - t) * (1 - t) * baseX + 2 * (1 - t) * t * ctrlX + t * t * tipX;
        double y = (1 - t) * (1 - t) * baseY + 2 * (1 - t) * t * ctrlY + t * t * tipY;
        // The radius shrinks from 3 at the base to 0 at the tip.
        int radius = int(std::lround(3.2 * (1 - t)));
        c.disc(int(x), int(y), radius, mix(colour, 0xb8f0a0, t * 0.6));
    }
}

void drawTuft(FormCanvas& c, double baseX, double baseY, double scale) {
    const double angles[] = {-0.95, -0.7, -0.5, -0.3, -0.12, 0.05, 0.22, 0.4, 0.6, 0.82, 1.0};
    const double lengths[] = {70, 96, 118, 132, 142, 146, 138, 126, 108, 88, 66};
    for (int i = 0; i < 11; ++i)
        drawLeaf(c, baseX + (i - 5) * 1.5, baseY, angles[i], lengths[i] * scale, i % 2 ? 0x2f8f4a : 0x3fa85a);
}

void drawTitle(FormCanvas& c) {
    const FormFont& title = logoTitleFont();
    // The dark copy, 3 pixels right and down, goes first so that the light one leaves it as a
    // shadow.
    c.text(title, 19, 84, "Quillwort", 0x061020);
    int end = c.text(title, 16, 81, "Quillwort", 0xf4f1e6);
    c.text(title, end + 4, 81, "#4", 0xf0b040);
    const FormFont& line = logoLineFont();
    c.text(line, 20, 108, "the electronic magazine reader", 0xbcd8e0);
    c.hline(20, 118, 178, 0x6fa8b8);
}

}  // namespace

void drawSetupLogo(FormCanvas& logo) {
    drawBackground(logo);
    drawTuft(logo, 268, 182, 1.0);
    drawTuft(logo, 222, 186, 0.55);
    drawTitle(logo);
}

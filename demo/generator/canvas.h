// The generator's drawing surface: a picture of floating-point RGB pixels with the few shapes the
// demo magazine's artwork is made of (gradients, discs, rounded boxes, filled curves, strokes,
// glows), each edge smoothed by its coverage of the pixel.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour with channels 0..1.
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float k);

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    // Blends colour into pixel (x, y) with weight alpha; points outside are skipped.
    void blend(int x, int y, Rgb colour, float alpha);
    // Adds light: the colour times alpha is added to the pixel (glows, sparkles).
    void add(int x, int y, Rgb colour, float alpha);

    void verticalGradient(Rgb top, Rgb bottom);
    void verticalGradient(int y0, int y1, Rgb top, Rgb bottom);
    // Every pixel from a function of its position.
    void shade(const std::function<Rgb(int x, int y, Rgb old)>& f);

    void disc(float cx, float cy, float radius, Rgb colour, float alpha = 1.0f);
    void ring(float cx, float cy, float radius, float width, Rgb colour, float alpha = 1.0f);
    // A soft round light: alpha falls from full at the centre to nothing at the radius.
    void glow(float cx, float cy, float radius, Rgb colour, float alpha = 1.0f);
    void roundBox(float x, float y, float w, float h, float radius, Rgb colour, float alpha = 1.0f);
    void roundBoxOutline(float x, float y, float w, float h, float radius, float lineWidth, Rgb colour,
                         float alpha = 1.0f);
    // A closed polygon filled with the even-odd rule, four by four samples per pixel.
    void polygon(const std::vector<Point>& points, Rgb colour, float alpha = 1.0f);
    // A round-capped line whose width may change from one end to the other.
    void line(Point a, Point b, float widthA, float widthB, Rgb colour, float alpha = 1.0f);
    // A cubic curve drawn as a line of changing width.
    void curve(Point p0, Point p1, Point p2, Point p3, float widthA, float widthB, Rgb colour, float alpha = 1.0f);

    // Pixels as 0x00RRGGBB. With `keyed`, a pixel is 0 (the transparent key) where `opaque` is false
    // and never 0 elsewhere; without it black stays black.
    std::vector<uint32_t> pixels() const;
    std::vector<uint32_t> keyedPixels(const std::vector<uint8_t>& opaque) const;

    // Copies another canvas onto this one at (x, y).
    void paste(const Canvas& other, int x, int y);
    Canvas crop(int x, int y, int w, int h) const;

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// Points of a cubic curve, `steps` + 1 of them.
std::vector<Point> bezier(Point p0, Point p1, Point p2, Point p3, int steps);

// A leaf outline: from base to tip, bulging `width` to each side, bent by `bend` (a fraction of
// its length, to the left for positive values).
std::vector<Point> leafShape(Point base, Point tip, float width, float bend);

// A deterministic pseudo-random sequence (the same numbers on every run).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    uint32_t next();
    float uniform();  // 0..1
    float range(float low, float high) { return low + (high - low) * uniform(); }

private:
    uint32_t state_;
};

// Smooth value noise in 0..1 with a period of `period` cells in both directions.
float valueNoise(float x, float y, int period, uint32_t seed);

/*
 * Draws anti-aliased shapes into an array of floating-point colours and packs the result into
 * 24-bit pixels. Discs, rings, boxes and strokes take the signed distance from a pixel's centre to
 * their edge, turn it into coverage and scale their alpha by it; polygons add up coverage from
 * scanlines instead. Shapes write through blend or add, which skip positions off the canvas.
 * Channels may rise above 1 while drawing and are clamped only when packed. The random and noise
 * functions rely on 32-bit unsigned wraparound, so a seed gives the same numbers each time.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

Rgb hex(uint32_t rgb) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f};
}

// t is not clamped, so a value outside 0..1 extrapolates past a or b.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Canvas::Canvas(int width, int height, Rgb fill) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

void Canvas::blend(int x, int y, Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    // Capped because mix would overshoot the target colour with a weight above 1.
    alpha = std::min(alpha, 1.0f);
    Rgb& p = at(x, y);
    p = mix(p, colour, alpha);
}

// Unlike blend, neither alpha nor the sum is capped, so overlapping lights keep building up beyond
// 1 until packPixel clamps them.
void Canvas::add(int x, int y, Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Rgb& p = at(x, y);
    p.r += colour.r * alpha;
    p.g += colour.g * alpha;
    p.b += colour.b * alpha;
}

void Canvas::verticalGradient(Rgb top, Rgb bottom) { verticalGradient(0, height_, top, bottom); }

void Canvas::verticalGradient(int y0, int y1, Rgb top, Rgb bottom) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        // The ramp is measured from the unclipped y0, so clipping does not shift it. Row y1 - 1
        // gets exactly the bottom colour: with y0 = 0 and y1 = 5, row 4 has weight 4 / 4. A single
        // row takes the top colour, which avoids dividing by zero.
        Rgb c = mix(top, bottom, y1 - y0 > 1 ? float(y - y0) / float(y1 - y0 - 1) : 0.0f);
        for (int x = 0; x < width_; ++x) at(x, y) = c;
    }
}

void Canvas::shade(const std::function<Rgb(int, int, Rgb)>& f) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) at(x, y) = f(x, y, at(x, y));
}

namespace {
// Coverage of a pixel by a shape whose signed distance at the pixel centre is d (negative inside).
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance to a rounded box: the point is folded into one quadrant and measured against the
// box shrunk by radius, then radius is taken off again. For a 10 x 10 box with radius 2, the
// centre gives qx = qy = -3, so the result is 0 - 3 - 2 = -5, the distance to the nearest side.
float boxDistance(float px, float py, float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - radius), qy = std::fabs(py - cy) - (h / 2 - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}
}  // namespace

void Canvas::disc(float cx, float cy, float radius, Rgb colour, float alpha) {
    // The margin of 2 leaves room for the soft edge and for int() rounding towards zero. A pixel
    // centre 10.25 from the middle of a disc of radius 10 is covered by 0.5 - 0.25 = 0.25.
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x)
            blend(x, y, colour, alpha * coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius));
}

void Canvas::ring(float cx, float cy, float radius, float width, Rgb colour, float alpha) {
    for (int y = int(cy - radius - width - 2); y <= int(cy + radius + width + 2); ++y)
        for (int x = int(cx - radius - width - 2); x <= int(cx + radius + width + 2); ++x) {
            // The radius runs along the middle of the band: radius 10 and width 4 fill distances 8
            // to 12.
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius) - width / 2;
            blend(x, y, colour, alpha * coverage(d));
        }
}

void Canvas::glow(float cx, float cy, float radius, Rgb colour, float alpha) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            // The fall-off is quadratic, so halfway out a quarter of alpha is left. Without the
            // test the square would grow again beyond the radius, in the corners of the loop's
            // box.
            if (d < 1) add(x, y, colour, alpha * (1 - d) * (1 - d));
        }
}

void Canvas::roundBox(float x, float y, float w, float h, float radius, Rgb colour, float alpha) {
    for (int py = int(y) - 1; py <= int(y + h) + 1; ++py)
        for (int px = int(x) - 1; px <= int(x + w) + 1; ++px)
            blend(px, py, colour, alpha * coverage(boxDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius)));
}

void Canvas::roundBoxOutline(float x, float y, float w, float h, float radius, float lineWidth, Rgb colour,
                             float alpha) {
    for (int py = int(y) - 2; py <= int(y + h) + 2; ++py)
        for (int px = int(x) - 2; px <= int(x + w) + 2; ++px) {
            // Taking the absolute distance centres the line on the box's edge, half of its width
            // inside and half outside.
            float d = std::fabs(boxDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius)) - lineWidth / 2;
            blend(px, py, colour, alpha * coverage(d));
        }
}

void Canvas::polygon(const std::vector<Point>& points, Rgb colour, float alpha) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y, minX = points[0].x, maxX = points[0].x;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Clipping the bounds here keeps the coverage row no longer than the visible part of the
    // shape.
    int x0 = std::max(int(std::floor(minX)), 0), x1 = std::min(int(std::ceil(maxX)), width_ - 1);
    int y0 = std::max(int(std::floor(minY)), 0), y1 = std::min(int(std::ceil(maxY)), height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    const int SUB = 4;
    std::vector<float> cover(size_t(x1 - x0 + 1));
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int s = 0; s < SUB; ++s) {
            // Four scanlines per pixel row, at 1/8, 3/8, 5/8 and 7/8 of its height.
            float sy = y + (s + 0.5f) / SUB;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                Point a = points[i], b = points[(i + 1) % points.size()];
                // The half-open comparison counts a vertex shared by two edges once where the
                // outline passes through it, which keeps the crossings paired. It also leaves out
                // horizontal edges, whose b.y - a.y would be a zero divisor.
                if ((a.y <= sy) != (b.y <= sy)) crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // A span wholly outside the bounds ends up with right before left or at the limit,
                // and the loop below does not run.
                float left = std::max(crossings[i], float(x0)), right = std::min(crossings[i + 1], float(x1 + 1));
                for (int x = int(std::floor(left)); x < int(std::ceil(right)); ++x) {
                    // Horizontal coverage is exact rather than sampled: a span from 2.25 to 4.5
                    // gives pixels 2, 3 and 4 the parts 0.75, 1 and 0.5, each then divided by SUB.
                    float part = std::min(right, float(x + 1)) - std::max(left, float(x));
                    if (part > 0) cover[size_t(x - x0)] += part / SUB;
                }
            }
        }
        // Blended once per row after all scanlines are summed; blending each scanline separately
        // would leave full pixels partly transparent.
        for (int x = x0; x <= x1; ++x) blend(x, y, colour, alpha * cover[size_t(x - x0)]);
    }
}

void Canvas::line(Point a, Point b, float widthA, float widthB, Rgb colour, float alpha) {
    float reach = std::max(widthA, widthB) / 2 + 2;
    int x0 = int(std::min(a.x, b.x) - reach), x1 = int(std::max(a.x, b.x) + reach);
    int y0 = int(std::min(a.y, b.y) - reach), y1 = int(std::max(a.y, b.y) + reach);
    float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            // t is the nearest point's place along the segment. Clamping it to the ends makes the
            // round caps, and a line of zero length becomes a dot of widthA.
            float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - t * dx, py - t * dy) - (widthA + (widthB - widthA) * t) / 2;
            blend(x, y, colour, alpha * coverage(d));
        }
}

void Canvas::curve(Point p0, Point p1, Point p2, Point p3, float widthA, float widthB, Rgb colour, float alpha) {
    std::vector<Point> points = bezier(p0, p1, p2, p3, 24);
    // Each piece is drawn into a coverage mask first, so that overlapping caps do not darken.
    float reach = std::max(widthA, widthB) / 2 + 2;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The mask covers only the visible part of the curve, so its indices below are relative to
    // (x0, y0).
    int x0 = std::max(int(minX - reach), 0), y0 = std::max(int(minY - reach), 0);
    int x1 = std::min(int(maxX + reach), width_ - 1), y1 = std::min(int(maxY + reach), height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    int w = x1 - x0 + 1;
    std::vector<float> mask(size_t(w) * (y1 - y0 + 1), 0.0f);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Point a = points[i], b = points[i + 1];
        // The width changes evenly by piece number, not by distance travelled: from 8 to 2, piece
        // 12 of 24 starts at 8 - 6 * 12 / 24 = 5. Each piece ends at the width where the next
        // begins.
        float wa = widthA + (widthB - widthA) * float(i) / float(points.size() - 1);
        float wb = widthA + (widthB - widthA) * float(i + 1) / float(points.size() - 1);
        float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        float r = std::max(wa, wb) / 2 + 2;
        for (int y = std::max(int(std::min(a.y, b.y) - r), y0); y <= std::min(int(std::max(a.y, b.y) + r), y1); ++y)
            for (int x = std::max(int(std::min(a.x, b.x) - r), x0); x <= std::min(int(std::max(a.x, b.x) + r), x1);
                 ++x) {
                float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
                float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
                float d = std::hypot(px - t * dx, py - t * dy) - (wa + (wb - wa) * t) / 2;
                float& m = mask[size_t(y - y0) * w + (x - x0)];
                m = std::max(m, coverage(d));
            }
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) blend(x, y, colour, alpha * mask[size_t(y - y0) * w + (x - x0)]);
}

namespace {
uint32_t packPixel(Rgb c) {
    // Clamping must come before packing, as a channel above 255 would spill into the bits of its
    // neighbour.
    auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}
}  // namespace

std::vector<uint32_t> Canvas::pixels() const {
    std::vector<uint32_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) out[i] = packPixel(pixels_[i]);
    return out;
}

std::vector<uint32_t> Canvas::keyedPixels(const std::vector<uint8_t>& opaque) const {
    std::vector<uint32_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        uint32_t p = packPixel(pixels_[i]);
        // The test is on the packed value, so a colour that merely rounds to black is also moved
        // off the key. The mask needs one entry per pixel, in row order.
        out[i] = opaque[i] ? (p == 0 ? 0x010101u : p) : 0;
    }
    return out;
}

// Overwrites without blending; whatever falls outside this canvas is dropped.
void Canvas::paste(const Canvas& other, int x, int y) {
    for (int py = 0; py < other.height(); ++py)
        for (int px = 0; px < other.width(); ++px)
            if (x + px >= 0 && y + py >= 0 && x + px < width_ && y + py < height_) at(x + px, y + py) = other.at(px, py);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    // The result keeps the requested size, and parts beyond the source stay in the default black.
    Canvas out(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (x + px >= 0 && y + py >= 0 && x + px < width_ && y + py < height_) out.at(px, py) = at(x + px, y + py);
    return out;
}

std::vector<Point> bezier(Point p0, Point p1, Point p2, Point p3, int steps) {
    std::vector<Point> out;
    for (int i = 0; i <= steps; ++i) {
        // steps must be at least 1. The first and last points are exactly p0 and p3, since the
        // other weights are then zero.
        float t = float(i) / float(steps), u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

std::vector<Point> leafShape(Point base, Point tip, float width, float bend) {
    float dx = tip.x - base.x, dy = tip.y - base.y;
    float length = std::hypot(dx, dy);
    // The base and tip must differ, because the normal is divided by their distance.
    float nx = -dy / length, ny = dx / length;  // to the left of the base-to-tip direction
    auto along = [&](float t, float side) {
        return Point{base.x + dx * t + nx * side, base.y + dy * t + ny * side};
    };
    float b = bend * length;
    // The curve stays inside its control points: without bend, its middle lies 0.375 * (1.3 + 1) =
    // 0.86 of width from the axis. The bend is added with the same sign on both sides, so it
    // shifts the leaf without widening it.
    std::vector<Point> left = bezier(base, along(0.25f, width * 1.3f + b * 0.5f), along(0.7f, width + b),
                                     tip, 20);
    std::vector<Point> right = bezier(tip, along(0.7f, -width + b), along(0.25f, -width * 1.3f + b * 0.5f),
                                      base, 20);
    // The second curve's first point is dropped because it repeats the tip.
    left.insert(left.end(), right.begin() + 1, right.end());
    return left;
}

uint32_t Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Only a copy is scrambled, leaving the linear sequence in state_ intact; the mixing hides the
    // short cycles of its low bits.
    uint32_t x = state_;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    return x;
}

// Keeps 24 bits, which a float holds exactly, so the result never rounds up to 1.
float Random::uniform() { return float(next() >> 8) / float(1u << 24); }

namespace {
// A fixed hash of the grid point and seed, giving 0..1 with both ends possible; negative
// coordinates wrap as unsigned.
float lattice(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}
}  // namespace

float valueNoise(float x, float y, int period, uint32_t seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // The remainder of a negative number is negative in C++, hence the second step: with period 8,
    // -1 becomes (-1 + 8) % 8 = 7. The period must be positive.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    // This easing has zero slope at both ends of a cell, so neighbouring cells join without a
    // visible crease.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = lattice(wrap(ix), wrap(iy), seed), b = lattice(wrap(ix + 1), wrap(iy), seed);
    float c = lattice(wrap(ix), wrap(iy + 1), seed), d = lattice(wrap(ix + 1), wrap(iy + 1), seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

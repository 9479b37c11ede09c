// Pictures in memory (0x00RRGGBB, 32 bits a pixel, rows without gaps) and the operations that
// draw them onto each other and onto the screen.
#pragma once
#include <cstdint>

struct Pix {
    void* raw = nullptr;         // the owned block
    uint32_t* pixels = nullptr;  // first pixel, raw aligned up to 16 bytes
    int width = 0;
    int height = 0;
};

struct Pix8 {
    void* raw = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

constexpr uint32_t COLOUR_KEY = 0;

enum BlitType { BLIT_OPAQUE = 1, BLIT_KEYED = 2, BLIT_BLEND = 3 };
enum ClearType { CLEAR_SOLID = 1, CLEAR_BLEND = 3 };

void createPix(Pix& pix, int width, int height);
void freePix(Pix& pix);
void createPix8(Pix8& pix, int width, int height);
void freePix8(Pix8& pix);

void blit(const Pix& src, int x, int y, Pix& dst, int type, float alpha);
void clearRect(uint32_t colour, int x, int y, int w, int h, Pix& dst, int type, float alpha);
void drawLine(int x0, int x1, int y0, int y1, uint32_t colour, Pix& dst);
void fastCopy(const void* src, void* dst, int bytes);

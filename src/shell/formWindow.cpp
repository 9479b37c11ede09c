/*
 * Connects the in-memory canvas to SDL for the form windows: it copies finished pictures to the
 * screen, turns key events into characters, polls the event source with a time limit and draws
 * push buttons.
 */
#include "shell/formWindow.h"

#include "input/eventSource.h"
#include "base/newCount.h"

void showCanvas(SDL_Surface* screen, const FormCanvas& canvas) {
    UncountedNews mediaLayer;
    // The surface borrows the canvas pixels, so the canvas must outlive it, and freeing the
    // surface leaves them alone. The masks describe 0x00RRGGBB; with no alpha mask the top byte is
    // ignored.
    SDL_Surface* src = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(canvas.pixels.data()), canvas.width,
                                                canvas.height, 32, canvas.width * 4, 0xff0000, 0xff00, 0xff, 0);
    if (!src) return;
    SDL_BlitSurface(src, nullptr, screen, nullptr);
    SDL_FreeSurface(src);
    SDL_Flip(screen);
}

// With y 10, h 20, line height 14 and ascent 11 the baseline is 10 + 3 + 11 = 24.
int centredBaseline(int y, int h) {
    const FormFont& f = formTextFont();
    return y + (h - f.lineHeight) / 2 + f.ascent;
}

char typedChar(const SDL_KeyboardEvent& key) {
    unsigned u = key.keysym.unicode;
    // A translated character wins, as it already reflects layout and Shift. A control code such as
    // 1 for Ctrl+A is neither printable nor 0, so it falls through to 0.
    if (u >= 32 && u < 127) return char(u);
    // Without unicode translation, plain printable symbols still type themselves.
    if (u == 0 && key.keysym.sym >= 32 && key.keysym.sym < 127 && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT))) {
        char c = char(key.keysym.sym);
        // The fallback applies Shift to letters alone; a digit or sign comes out unshifted.
        if ((key.keysym.mod & KMOD_SHIFT) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return c;
    }
    return 0;
}

bool waitFormEvent(SDL_Event* event, int ms) {
    // Polls before the first sleep, so ms 0 still looks one time; ms 20 polls at 0, 10 and 20.
    for (int waited = 0; waited <= ms; waited += 10) {
        if (kwPollEvent(event)) return true;
        SDL_Delay(10);
    }
    return false;
}

void drawFormButton(FormCanvas& c, const FormRect& r, const char* label, bool focused, bool isDefault) {
    using namespace formColour;
    c.fill(r, FACE);
    FormRect inner = r;
    if (isDefault) {
        c.fill({r.x, r.y, r.w, 1}, TEXT);
        c.fill({r.x, r.y + r.h - 1, r.w, 1}, TEXT);
        c.fill({r.x, r.y, 1, r.h}, TEXT);
        c.fill({r.x + r.w - 1, r.y, 1, r.h}, TEXT);
        // The outline takes one pixel on each side and the bevel moves inside it. The label and
        // focus mark are placed from r, so they do not shift when a button is the default.
        inner = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    }
    c.bevel(inner, false);
    const FormFont& f = formTextFont();
    c.text(f, r.x + (r.w - textWidth(f, label)) / 2, centredBaseline(r.y, r.h), label, TEXT);
    if (focused) c.focusRect({r.x + 4, r.y + 4, r.w - 8, r.h - 8});
}

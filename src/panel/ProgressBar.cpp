// The progress bar: a slider knob moved along its travel, or a bar picture whose full left half is
// revealed over its empty right half as the article is read.
#include <climits>
#include <cstring>

#include "base/Error.h"
#include "gfx/pixload.h"
#include "panel/Panel.h"

Status Panel::setProgressBar(const char* picture, int x, int y, int slider, int travel) {
    if (slider && travel == 0) return KW_ERROR("Internal error !");
    hasProgress = 1;
    progressX = x;
    progressY = y;
    progressSlider = slider ? 1 : 0;
    progressTravel = travel;
    return loadPix(picture, &progressPix);
}

Status Panel::drawProgress(Pix& screen, float fraction) {
    if (progressSlider) {
        long long x = progressX + (long long)(double(progressTravel) * fraction);
        x = x < INT_MIN ? INT_MIN : (x > INT_MAX ? INT_MAX : x);
        blit(progressPix, int(x), progressY, screen, BLIT_KEYED, 1.0f);
        return {};
    }
    const int w = progressPix.width, h = progressPix.height;
    if (progressX < 0 || progressX >= screen.width || progressY < 0 || progressY >= screen.height ||
        (long long)progressX + w >= screen.width || (long long)progressY + h >= screen.height)
        return KW_ERROR("ProgressBar origin has bad values !");
    const int half = w / 2;
    const int offset = int((1.0f - fraction) * half);
    for (int r = 0; r < h; ++r)
        std::memcpy(screen.pixels + size_t(progressY + r) * screen.width + progressX,
                    progressPix.pixels + size_t(r) * w + offset, size_t(half) * 4);
    return {};
}

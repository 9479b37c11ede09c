// Animated buttons: played forward one frame every 120 ms while hovered, rewound from the highest
// frame reached after the mouse has left.
#include <cstdio>
#include <memory>

#include "base/clock.h"
#include "base/debug.h"
#include "gfx/pixload.h"
#include "panel/Panel.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

namespace {
constexpr uint32_t FRAME_MS = 120;
}

Status loadButtonAnimation(PanelButton& button, const char* name) {
    button.animated = 1;
    button.hoverStart = 0;
    KW_LOG("Animated button found!: [%s] ", name);
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return KW_ERROR("Cannot open button animation file !");
    const int count = countRemainingLines(file.get());
    button.frames = std::make_unique<Pix[]>(count > 0 ? count : 1);
    char line[CONFIG_LINE_SIZE];
    while (button.frameCount < count && readCutLine(file.get(), line))
        KW_TRY(loadPix(line, &button.frames[button.frameCount++]));
    return {};
}

void PanelButton::drawAnimated(bool hovered, uint32_t now, Pix& screen) {
    // An animation file without lines gives a button with nothing to show.
    if (frameCount < 1) return;
    if (hovered) {
        leaveStart = 0;
        int frame = 0;
        if (hoverStart == 0) {
            hoverStart = now;
        } else {
            // Unsigned: a tick counter that wraps still gives the true elapsed time.
            const uint32_t step = (now - hoverStart) / FRAME_MS;
            frame = step >= uint32_t(frameCount - 1) ? frameCount - 1 : int(step);
        }
        if (frame > currentFrame) currentFrame = frame;
        blit(frames[frame], x, y, screen, BLIT_KEYED, 1.0f);
        if (frame < frameCount - 1) requestFrameAt(hoverStart + FRAME_MS * uint32_t(frame + 1));
        return;
    }
    hoverStart = 0;
    if (currentFrame < 0) return;
    blit(frames[currentFrame], x, y, screen, BLIT_KEYED, 1.0f);
    if (leaveStart == 0) {
        leaveStart = now;
        requestFrameAt(leaveStart + FRAME_MS);
        return;
    }
    const uint32_t steps = (now - leaveStart) / FRAME_MS;
    if (steps > 0) {
        // Never further than just below 0: the button rests there until the next hover.
        currentFrame = steps > uint32_t(currentFrame) ? -1 : currentFrame - int(steps);
        leaveStart += FRAME_MS * steps;
        requestFrameAt(now);  // the picture drawn above is already the previous one
    } else if (currentFrame >= 0) {
        requestFrameAt(leaveStart + FRAME_MS);
    }
}

// Animation chains: picture sequences looped at a fixed place, all counted from the moment the
// panel was built.
#include <cstdio>
#include <memory>

#include "base/Error.h"
#include "base/clock.h"
#include "gfx/pixload.h"
#include "panel/Panel.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

int AniChain::frameAt(uint32_t elapsed) const { return int((elapsed / uint32_t(frameTime)) % uint32_t(frameCount)); }

Status Panel::addAniChain(const char* name) {
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return KW_ERROR("Cannot open AniChain file !");
    char line[CONFIG_LINE_SIZE];
    auto chain = std::make_unique<AniChain>();
    if (!readCutLine(file.get(), line) ||
        std::sscanf(line, "%i %i %i %i", &chain->frameCount, &chain->frameTime, &chain->x, &chain->y) != 4 ||
        chain->frameCount < 1 || chain->frameTime == 0)
        return KW_ERROR("Internal error !");
    // The frame list is sized by the lines the file really holds, not by what its header claims.
    const int available = countRemainingLines(file.get());
    const int wanted = chain->frameCount;
    const int slots = wanted < available ? wanted : (available > 0 ? available : 1);
    chain->frames = std::make_unique<Pix[]>(slots);
    // Until every frame is there, the pictures loaded so far are freed on the way out.
    struct Loaded {
        AniChain& chain;
        int count = 0;
        ~Loaded() {
            for (int i = 0; i < count; ++i) freePix(chain.frames[i]);
        }
    } loaded{*chain};
    for (int i = 0; i < wanted; ++i) {
        if (i >= available || !readCutLine(file.get(), line)) return KW_ERROR("Internal error !");
        KW_TRY(loadPix(line, &chain->frames[i]));
        loaded.count = i + 1;
    }
    loaded.count = 0;
    file.close();
    path->release();
    chain->next = aniChains;
    aniChains = chain.release();
    return {};
}

void Panel::drawChains(Pix& screen, uint32_t now) {
    const uint32_t elapsed = now - createdAt;
    for (AniChain* c = aniChains; c; c = c->next) {
        blit(c->frames[c->frameAt(elapsed)], c->x, c->y, screen, BLIT_KEYED, 1.0f);
        const uint32_t frameMs = uint32_t(c->frameTime);
        if (c->frameCount > 1) requestFrameAt(now + (frameMs - elapsed % frameMs));
    }
}

// Animation chains: picture sequences looped at a fixed place, all counted from the moment the
// panel was built.
#include <cstdio>

#include "gfx/pixload.h"
#include "panel/Panel.h"
#include "resfs/lineFile.h"
#include "resfs/ResourceFile.h"
#include "base/debug.h"

int AniChain::frameAt(uint32_t elapsed) const {
    return int((elapsed / uint32_t(frameTime)) % uint32_t(frameCount));
}

void Panel::addAniChain(const char* name) {
    const char* path = orFatal(ResourceFile::lock(name));
    FILE* file = std::fopen(path, "rb");
    if (!file) KW_FATAL("Cannot open AniChain file !");
    char line[CONFIG_LINE_SIZE];
    auto* chain = new AniChain;
    if (!readCutLine(file, line) ||
        std::sscanf(line, "%i %i %i %i", &chain->frameCount, &chain->frameTime, &chain->x, &chain->y) != 4 ||
        chain->frameCount < 1 || chain->frameTime == 0)
        KW_FATAL("Internal error !");
    // The frame list is sized by the lines the file really holds, not by what its header claims.
    const int available = countRemainingLines(file);
    const int wanted = chain->frameCount;
    chain->frames = new Pix[wanted < available ? wanted : (available > 0 ? available : 1)];
    for (int i = 0; i < wanted; ++i) {
        if (i >= available || !readCutLine(file, line)) KW_FATAL("Internal error !");
        loadPix(line, &chain->frames[i]);
    }
    std::fclose(file);
    ResourceFile::unlock(path);
    chain->next = aniChains;
    aniChains = chain;
}

void Panel::drawChains(Pix& screen, uint32_t now) {
    const uint32_t elapsed = now - createdAt;
    for (AniChain* c = aniChains; c; c = c->next) blit(c->frames[c->frameAt(elapsed)], c->x, c->y, screen, BLIT_KEYED, 1.0f);
}

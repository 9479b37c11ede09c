// The builds for processors other than x86 (the browser's) have no wide row kernels: the SSE2
// ones do every row.
#include "gfx/pixelRowsWide.h"

bool wideRowKernelsPresent() { return false; }

int keyedRowWide(uint32_t*, const uint32_t*, int) { return 0; }
int blendRowWide(uint32_t*, const uint32_t*, int, uint16_t, uint16_t) { return 0; }
int convertPairs565Wide(const uint32_t*, uint16_t*, int) { return 0; }
int convertPairs555Wide(const uint32_t*, uint16_t*, int) { return 0; }

// The builds for processors other than x86 (the browser's) have no wide cross-fade: the four-pixel
// blend does every row.
#include "panel/fadeBlendWide.h"

bool fadeWidePresent() { return false; }

size_t fadeWide(const uint32_t*, const uint32_t*, uint32_t*, size_t, FadeFactors) { return 0; }

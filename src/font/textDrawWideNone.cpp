// The builds for processors other than x86 (the browser's) have no wide glyph painters: the SSE2
// ones paint every glyph.
#include "font/textDrawWide.h"

bool hasWidePainter(GlyphPainter) { return false; }

Painters widePainters(GlyphPainter) { return {nullptr, nullptr, 3}; }

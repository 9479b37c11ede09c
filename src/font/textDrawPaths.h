// Text drawing picks its group painters once, by what the processor offers; tests use this to run
// every painter the processor has.
#pragma once

enum class GlyphPainter { SSE2, AVX2, AVX512 };
inline constexpr GlyphPainter ALL_GLYPH_PAINTERS[] = {GlyphPainter::SSE2, GlyphPainter::AVX2, GlyphPainter::AVX512};

// Switches to painter `p`; false (and no change) when the processor lacks it.
bool useGlyphPainter(GlyphPainter p);
// Back to the fastest painter the processor has.
void useBestGlyphPainter();

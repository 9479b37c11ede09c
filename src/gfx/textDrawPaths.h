// Text drawing picks its eight-pixel group painter once, by what the processor offers; tests use
// this to run the plain SSE2 painter as well.
#pragma once

// Asks for the AVX2 painter (when the processor has it) or the SSE2 one; returns whether the AVX2
// painter is in use afterwards.
bool useAvx2Glyphs(bool wanted);

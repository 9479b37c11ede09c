// The texts of the index and the matching of a query against them. Index texts are stored zero
// padded to whole 16-byte blocks, so the matcher can look at a block at a time without reading
// past the block it was given.
#include <cstdlib>
#include <cstring>

#include "search/searchIndex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t TEXT_BLOCK = 16;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// Whether the lower-case needle (not empty) starts at `at`. The text's terminator never equals a
// needle character, so a comparison running into it fails there.
bool matchesAt(const char* at, const char* needle) {
    size_t i = 1;
    while (needle[i] && asciiLower(at[i]) == needle[i]) ++i;
    return !needle[i];
}

}  // namespace

namespace Search {

std::string lowerCase(const char* text) {
    std::string lowered(text);
    for (char& c : lowered) c = asciiLower(c);
    return lowered;
}

int containsLowered(const char* text, const char* needle) {
    if (!text || !needle[0]) return 0;
    const char first = needle[0];
    for (const char* at = text; *at; ++at)
        if (asciiLower(*at) == first && matchesAt(at, needle)) return 1;
    return 0;
}

char* copyIndexText(const char* text, size_t length) {
    const size_t size = (length / TEXT_BLOCK + 1) * TEXT_BLOCK;
    char* copy = new (std::align_val_t(TEXT_BLOCK)) char[size];
    std::memcpy(copy, text, length);
    std::memset(copy + length, 0, size - length);
    return copy;
}

void freeIndexText(char* text) {
    if (text) ::operator delete[](text, std::align_val_t(TEXT_BLOCK));
}

int containsInIndexText(const char* text, const char* needle) {
#if defined(__SSE2__)
    if (!text || !needle[0]) return 0;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i upperA = _mm_set1_epi8('A');
    const __m128i letters = _mm_set1_epi8('Z' - 'A');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i zero = _mm_setzero_si128();
    for (const char* block = text;; block += TEXT_BLOCK) {
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
        // Capitals are the bytes whose distance above 'A' is at most 25, unsigned.
        const __m128i fromA = _mm_sub_epi8(bytes, upperA);
        const __m128i capital = _mm_cmpeq_epi8(_mm_min_epu8(fromA, letters), fromA);
        const __m128i lowered = _mm_or_si128(bytes, _mm_and_si128(capital, caseBit));
        unsigned candidates = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(lowered, first)));
        const unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
        if (ends) candidates &= (ends & -ends) - 1;  // only the places before the terminator
        for (; candidates; candidates &= candidates - 1)
            if (matchesAt(block + __builtin_ctz(candidates), needle)) return 1;
        if (ends) return 0;
    }
#else
    return containsLowered(text, needle);
#endif
}

}  // namespace Search

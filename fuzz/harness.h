// Shared parts of the fuzz targets of the readers: the magazine folder in the current directory,
// the way out of an input at a fatal error, and inputs that carry several files.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Where a fatal error jumps: each target sets it with setjmp in LLVMFuzzerTestOneInput.
extern jmp_buf fuzzEscape;

// The log goes nowhere, fatal errors jump to fuzzEscape, and an empty data.rs in the current
// folder makes every DATA/ name the bare file name there.
void fuzzStart();

// Called at the start of every input: forgets the files the previous input opened.
void fuzzInputStarts();
// After an escape: closes the files the cut-short call left open and the file-access layer (its
// locks). Whatever the call had allocated on its way stays: a fatal error ends the reader, so
// that is no leak of a running reader, and leak checking is off in every target that includes
// this harness.
void fuzzCleanUpAfterEscape();
// After fuzzCleanUpAfterEscape and after the target has deleted what it owns: frees the picture
// blocks the input made and nobody will free (a half-built object the fatal error jumped out of),
// so that a long run does not run out of memory.
void fuzzFreeLeftBlocks();

// The separator between the files of one input.
constexpr const char* FUZZ_PART_SEPARATOR = "\n----\n";
// The input cut at the separators into `count` files: the last one keeps the rest, missing ones
// are empty.
std::vector<std::string> fuzzParts(const uint8_t* data, size_t size, size_t count);
// The input cut into as many files as there are names (as fuzzParts does) and written under those
// names in order; false at the first one that cannot be written.
bool fuzzWriteParts(const uint8_t* data, size_t size, std::initializer_list<const char*> names);

// Writes a file in the current folder; false when it cannot.
bool fuzzWriteFile(const char* name, const std::string& bytes);
// Copies a file (such as a face from the system's fonts) into the current folder as `to`; false
// when `from` cannot be read or `to` cannot be written.
bool fuzzCopyFile(const char* from, const char* to);
// A PNG of one colour (0x00RRGGBB), or of `pixels` when given (width x height, row after row).
bool fuzzWritePng(const char* name, int width, int height, uint32_t colour, const uint32_t* pixels = nullptr);

// Writes fixed.fnt (every glyph the same pattern) and loads it into the program-wide fixed font.
void fuzzLoadFixedFont();

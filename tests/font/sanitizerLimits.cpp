// Sanitizer settings of this test program.

// No allocation may exceed 256 MB: every picture here is small, so a decoder that believed a
// crafted file's lying size stops the run.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

// The media library keeps a few blocks of its video driver past its own shut-down; they are not
// ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

// Sanitizer settings of this test program.

// The media library keeps a few blocks of its video driver past its own shut-down (the setup
// form opens and closes it); they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

/* Sanitizer settings of the reader and the tool when the build has the sanitizers on (linked into
   both programs by tests/CMakeLists.txt): the end-to-end tests run them as processes.

   The media library keeps a few blocks of its video driver past its own shut-down; they are not
   ours to free. Every other leak still fails the run. The suppressions are used quietly, so that
   a clean run prints exactly what it prints without the sanitizers. */
const char* __lsan_default_suppressions(void) { return "leak:libSDL2-2.0.so\n"; }
const char* __lsan_default_options(void) { return "print_suppressions=0"; }

/* Sanitizer settings of the reader and the tool when the build has the sanitizers on (linked into
   both programs by tests/CMakeLists.txt): the end-to-end tests run them as processes.

   The media library keeps a few blocks of its video driver past its own shut-down; they are not
   ours to free. Every other leak still fails the run. */
const char* __lsan_default_suppressions(void) { return "leak:libSDL2-2.0.so\n"; }

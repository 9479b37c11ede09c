// Under AddressSanitizer no allocation of this test program may exceed 256 MB: every picture
// here is small, so a decoder that believed a crafted file's lying size stops the run.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

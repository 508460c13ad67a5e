// The sanitizer runtime of this tool chain (GCC 12) misreads a dynamic TLS block that happens to
// start 16 bytes into a page as one with an old glibc header and takes two heap words for its
// bounds; the leak check at exit then dies scanning them ("Tracer caught signal 11"). Whether it
// happens depends only on the heap layout, so the interception is turned off for this program.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

// Defaults that the sanitizer runtimes ask of the program, so that a test behaves the same however it is started.

#define SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

SANITIZER_HOOK __ubsan_default_options() {
    return "print_stacktrace=1";
}

// The address sanitizer's record of each thread's dynamic TLS blocks can hold a bogus range once the GL driver's
// threads have come and gone, and the leak checker's tracer then dies reading it at exit. Without the record the
// blocks are still found: each is a heap block that the thread's TLS vector points to, and that vector is reached from
// the thread's static TLS, which is still scanned. Leaving roots out can only report more, never hide a leak.
SANITIZER_HOOK __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

SANITIZER_HOOK __lsan_default_options() {
    return "print_suppressions=0";
}

// The software OpenGL driver keeps memory until exit and is not built for the thread sanitizer.
SANITIZER_HOOK __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\n";
}

SANITIZER_HOOK __tsan_default_suppressions() {
    return "race:_dri.so\nmutex:_dri.so\ndeadlock:_dri.so\n";
}

// Defaults that the sanitizer runtimes ask of the program, so that a test behaves the same however it is started.

#define SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

SANITIZER_HOOK __ubsan_default_options() {
    return "print_stacktrace=1";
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

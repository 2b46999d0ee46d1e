// Defaults of the sanitizer runs (FOOTBALL_SANITIZE, FOOTBALL_THREAD_SANITIZE);
// unused in other builds.
//
// Leaks: Mesa's software GL driver keeps a little memory of a window's context
// for good. It is the only leak allowed, and only by the driver's library name
// (the window test keeps the driver loaded so that its name can be seen).
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

// Undefined behaviour stops the program at the first report (the build says
// -fno-sanitize-recover); the stack says where.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// A data race stops the program at the first report (the test fails), with
// both threads' stacks.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1 second_deadlock_stack=1"; }

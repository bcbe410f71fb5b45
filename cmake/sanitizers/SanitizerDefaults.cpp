// Linked into every program of the sanitized build (LUMENO_SANITIZE=ON): the
// sanitizers' settings, so that a test, the app or a tool run by hand behaves
// as under the test command, and a dlclose that keeps libraries loaded.
//
// Libraries stay loaded until the process ends because the system's GL stack
// loads its drivers when a window opens and unloads them when it closes: a
// leak report made at exit could then not name the library behind an
// allocation, and what such a driver keeps would be lost at each unload and
// reported as a leak of whoever opened the window. Nothing in the project
// unloads a library itself.

#ifndef LUMENO_LSAN_SUPPRESSIONS
#error "LUMENO_LSAN_SUPPRESSIONS names the leak suppressions file"
#endif

extern "C" {

int dlclose(void*) { return 0; }

// Leaks are reported at exit; the stack of a use after return is checked;
// globals that are used before their initialisation count as errors.
// __tls_get_addr is not followed: this runtime now and then records a
// nonsense block of thread-local memory from it (the GL driver's), and the
// leak check then crashes scanning it; the blocks it records otherwise
// hold nothing that the check needs (the tests show no leak without them).
const char* __asan_default_options() {
  return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:"
         "strict_string_checks=1:intercept_tls_get_addr=0";
}

// Leaks that the system libraries make, and only those, are listed in the
// suppressions file.
const char* __lsan_default_options() { return "suppressions=" LUMENO_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

// Undefined behaviour stops the program with the stack that led to it.
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

}  // extern "C"

// Linked into each executable of a VEMO_SANITIZE build: the sanitizers read these defaults
// before the environment's ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS, which still override
// them flag by flag (detect_leaks=0 turns the leak check off).
extern "C" {

// Every finding ends the process (so its test fails) with the stack that led to it.
const char* __asan_default_options()
{
    return "halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
           ":strict_init_order=1";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// Memory the font configuration and message bus libraries keep for the process and never
// free (seen at every end of the program and of a window test) is not ours.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

} // extern "C"

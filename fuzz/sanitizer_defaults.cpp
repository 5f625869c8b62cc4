// The sanitizer settings of every fuzz target, linked into each of them.

// Freed memory waits in a quarantine of 32 MB rather than 256 before its reuse, as in the
// test processes: a target otherwise keeps touching fresh pages, whose faults cost much of
// its time on a virtual machine, while a use after free is still caught for the last 32 MB
// freed. Fresh blocks are not filled with a marker byte: the fill catches nothing and costs
// a page of writes for every large block (a folder listing's buffer among them).
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "quarantine_size_mb=32:max_malloc_fill_size=0";
}

// fontconfig keeps its parsed configuration for the life of the process (the entry of
// testkit/sanitizers/lsan.supp, which the fuzz runs do not read).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

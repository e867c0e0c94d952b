# Sourced by the fuzz scripts from the top of the tree: the sanitizers leave
# out the faults inside system libraries that no caller can mend.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/library_leaks.supp:print_suppressions=0"
export ASAN_OPTIONS="suppressions=$PWD/fuzz/library_errors.supp:print_suppressions=0"

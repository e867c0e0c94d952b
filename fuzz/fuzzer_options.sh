# Sourced by run.sh and mutate.sh: their common command line and the list of
# fuzzers.

# read_options ARG...: sets seconds from a leading "-t SECONDS" (default 60)
# and arguments to the rest.
read_options() {
  seconds=60
  if [ "${1:-}" = "-t" ]; then
    seconds=$2
    shift 2
  fi
  arguments=("$@")
}

# Every fuzzer's name, without the _fuzzer suffix, a line each.
all_fuzzers() {
  (cd fuzz && ls ./*_fuzzer.cpp | sed 's|^\./||; s|_fuzzer\.cpp$||')
}

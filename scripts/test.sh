#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# Windows build of qivInstallX64 (cross-built, checked, run under wine64), a
# bounded run of each fuzz target (a crash fails the run), the concurrency
# tests under ThreadSanitizer, then the suite as is, and last under
# AddressSanitizer with UndefinedBehaviorSanitizer, so that the run closes
# with the suite's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))

# qivInstallX64.exe: its imports and resources checked, and a run under
# wine64 in a network namespace of its own.
scripts/windows-installer.sh build-win

# libFuzzer, with clang: the discovery answer parser and the free-form
# request's JSON check, about a minute each, starting from the cases of their
# test tables (tests/fuzz/cases, read only); what the fuzzer adds is kept in
# build-fuzz/corpus.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for target in discovery_reply json_text; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  build-fuzz/tests/fuzz/fuzz_$target -max_total_time=60 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/crash-$target- "$corpus" tests/fuzz/cases/$target
done

# ThreadSanitizer: only the concurrency tests (label concurrency) and what
# they start.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIV_TSAN=ON >/dev/null
cmake --build build-tsan -j "$(nproc)" --target discovery_concurrency_tests discovery_dialog_tests
(cd build-tsan && ctest --output-on-failure -L concurrency)

scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
scripts/build.sh build-asan -DQIV_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j "$jobs")

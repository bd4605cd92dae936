#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# Windows build of qivInstallX64 (cross-built, checked, run under wine64), then
# the suite as is, then under AddressSanitizer with UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))

# qivInstallX64.exe: its imports and resources checked, and a run under
# wine64 in a network namespace of its own.
scripts/windows-installer.sh build-win

scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
scripts/build.sh build-asan -DQIV_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j "$jobs")

#!/usr/bin/env bash
# The compiles that -j runs on worker threads, under ThreadSanitizer: the
# tests that run them, and the program they start, built with it. A race
# makes the program exit with TSan's code, which the tests compare.
set -euo pipefail
cd "$(dirname "$0")/.."
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake -S . -B build-tsan -DZU32_WERROR=ON -DZU32_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tsan -j"$(nproc)" --target zu32_tests
build-tsan/tests/zu32_tests --gtest_brief=1 --gtest_filter='ManySources*:CompileMultiple*:JobCount*'

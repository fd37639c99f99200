#!/usr/bin/env bash
# The Windows builds: zu32.exe and zu32dis.exe cross-compiled for both MinGW
# targets with warnings as errors, and the whole suite built for x86_64 run
# under wine. The i686 build is compiled only: these machines cannot run
# 32-bit Windows programs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64)
command -v i686-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-i686)
dpkg -s wine64 >/dev/null 2>&1 || missing+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The package keeps its loader in wine's library folder, off the search path.
# The lists are read whole first: a grep that stops at its first match would
# end dpkg with SIGPIPE, which pipefail turns into a failed run.
wine64_files="$(dpkg -L wine64)"
gtest_files="$(dpkg -L googletest)"
wine64="$(grep -m1 '/wine64$' <<<"$wine64_files")"
gtest_source="$(grep -m1 '/src/googletest$' <<<"$gtest_files")"

cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DZU32_MINGW_TARGET=i686 -DZU32_WERROR=ON \
  -DZU32_TESTS=OFF
cmake --build build-win32 -j"$jobs" --target zu32 zu32dis

cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DZU32_MINGW_TARGET=x86_64 -DZU32_WERROR=ON \
  -DZU32_GTEST_SOURCE_DIR="$gtest_source" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine64"
cmake --build build-win64 -j"$jobs"

# A private wine prefix, made on first use without asking anything: no
# display, no console input, no download of the .NET or browser add-ons.
export WINEPREFIX="$PWD/build-win64/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
"$wine64" wineboot --init </dev/null
ctest --test-dir build-win64 --output-on-failure -j"$jobs" </dev/null

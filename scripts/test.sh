#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Xvfb and xdotool: the tests that click the real program through an X server.
"$root/scripts/install-deps.sh" xvfb xdotool

build="$root/build/test"
# A folder configured earlier with another compiler starts afresh: CMake cannot switch
# the compiler of a configured folder in place.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# clang compiles this build in about 60% of GCC's time and links it with lld; the fuzz
# targets at the end share its objects (-DKV_FUZZ=ON), so nothing is compiled twice.
# -O1 with line tables only: sanitizer reports keep file and line, and the build takes
# about half the compile time of -O2 -g.
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=ON -DKV_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DKV_BUILD_TESTS=ON -DKV_BUILD_BENCH=ON -DKV_BUILD_TOOLS=ON > /dev/null
cmake --build "$build" -j"$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Only Mesa's GL vendor library: the headless video driver then draws with Mesa's
# software renderer on every machine, whatever its graphics hardware.
mesa_egl_vendor=/usr/share/glvnd/egl_vendor.d/50_mesa.json
if [ -r "$mesa_egl_vendor" ]; then export __EGL_VENDOR_LIBRARY_FILENAMES="$mesa_egl_vendor"; fi
# The suite runs a test per core: the software renderer then draws on the test's own
# thread instead of waking a thread per core for every frame of every test.
export LP_NUM_THREADS=0
# intercept_tls_get_addr=0: the leak checker's tracking of dynamic thread-local blocks
# trips over the blocks the GL driver leaves behind and crashes at exit ("Tracer caught
# signal 11") in programs that start the whole engine.
# clear_shadow_mmap_threshold: the shadow of a big block is cleared in place when the
# block is allocated, instead of being handed back to the kernel and faulted in again
# (every picture decoded is such a block: a full-screen one is 3 MB). Fewer page faults
# and madvise calls; what is checked stays the same. (allocator_release_to_os_interval_ms=-1
# saves as much again while the tests run but makes the quit, and so the stop-signal
# tests' bound, slower.)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:clear_shadow_mmap_threshold=1073741824"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300

# A short fuzz run of the binary and text readers with libFuzzer; any crash fails the
# script. KV_FUZZ_SECONDS sets the time per target (0 skips the run). Only the targets'
# own sources are left to compile: the readers they call are in the libraries above.
fuzz_seconds="${KV_FUZZ_SECONDS:-10}"
if [ "$fuzz_seconds" -gt 0 ]; then
  cmake --build "$build" -j"$(nproc)" --target fuzz_all
  fuzz_build="$build/fuzz"
  for target in "$fuzz_build"/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name="$(basename "$target")"
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    corpus="$fuzz_build/corpus/$name"
    mkdir -p "$corpus" "$seeds"
    echo "== fuzzing $name for ${fuzz_seconds}s"
    if ! "$target" -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$fuzz_build/$name-" "$corpus" "$seeds" > "$fuzz_build/$name.log" 2>&1; then
      tail -n 40 "$fuzz_build/$name.log" >&2
      echo "fuzz target $name found a fault (input saved under $fuzz_build)" >&2
      exit 1
    fi
    grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$fuzz_build/$name.log" | tail -n 1
  done
fi

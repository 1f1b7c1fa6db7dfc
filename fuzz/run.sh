#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each one for SECONDS
# (default 10), after replaying every saved regression input; exits non-zero when any
# input crashes, trips a sanitizer or breaks a property.
#   fuzz/run.sh 5        the short run of the test suite
#   fuzz/run.sh 3600     a long run: an hour per target
# A failing input is printed in hex and kept under build/fuzz/findings/TARGET/; copied
# into fuzz/regressions/TARGET/ it is replayed by every later run. Nothing is written
# into the source tree: the growing corpus and libFuzzer's crash files live in a
# temporary folder that is removed at the end.
# Environment: TABULON_FUZZ_ROOT fuzzes another source tree, TABULON_FUZZ_BUILD builds
# elsewhere, TABULON_FUZZ_JOBS sets the build's parallel jobs (default 2), and
# TABULON_FUZZ_SEED fixes libFuzzer's seed (the test suite's run uses 1, so that it walks
# the same inputs every time; a long run explores afresh).
set -euo pipefail
exec </dev/null

seconds="${1:-10}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz/run.sh [SECONDS]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
source_root="${TABULON_FUZZ_ROOT:-$repo}"
build="${TABULON_FUZZ_BUILD:-$repo/build/fuzz}"
jobs="${TABULON_FUZZ_JOBS:-2}"

# Without clang's fuzzing runtime there is nothing to run: 77 tells ctest "skipped".
compiler="$(command -v clang++-14 || true)"
if [ -z "$compiler" ] ||
  ! [ -e "$("$compiler" -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a" ]; then
  echo "fuzz: skipped, clang++-14 with libFuzzer is not installed (clang-14 libclang-rt-14-dev)"
  exit 77
fi

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
  -DTABULON_ROOT="$source_root" >"$build/configure.log" 2>&1 ||
  {
    cat "$build/configure.log" >&2
    exit 1
  }
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || {
  tail -n 60 "$build/build.log" >&2
  exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/tabulon-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
symbolizer="$(command -v llvm-symbolizer-14 || true)"
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

# Prints a failing input and keeps it beside the build.
report() {
  local target="$1" log="$2" artifacts="$3"
  echo "---- $target failed; the end of its log:"
  # From the first sign of trouble: the broken property or the sanitizer's report, without
  # libFuzzer's own frames.
  grep '^Running: ' "$log" | tail -n 1 || true
  awk '/PROPERTY FAILED|ERROR:|runtime error/ { on = 1 }
       /NEW_FUNC|^#[0-9]|NOTE: libFuzzer|Combine libFuzzer|fuzzer::|__libc_|in _start|libc\.so|__sanitizer_print_stack_trace|pthread_kill|in raise |in abort / { next }
       on && shown < 40 { print; ++shown }' "$log"
  local found
  for found in "$artifacts"/*; do
    [ -e "$found" ] || continue
    mkdir -p "$build/findings/$target"
    cp "$found" "$build/findings/$target/"
    echo "---- input $(basename "$found") ($(wc -c <"$found") bytes), kept in $build/findings/$target/:"
    od -An -tx1 -v "$found" | head -n 16
  done
}

failed=()
while read -r target; do
  [ -n "$target" ] || continue
  binary="$build/fuzz_$target"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  log="$work/$target/log"
  inputs=("$work/$target/corpus")
  [ -d "$here/corpus/$target" ] && inputs+=("$here/corpus/$target")
  options=()
  [ -f "$here/dictionaries/$target.dict" ] && options+=(-dict="$here/dictionaries/$target.dict")
  [ -n "${TABULON_FUZZ_SEED:-}" ] && options+=(-seed="$TABULON_FUZZ_SEED")
  regressions=()
  if [ -d "$here/regressions/$target" ]; then
    mapfile -t regressions < <(find "$here/regressions/$target" -type f ! -name '.*' | sort)
  fi
  # Saved failures first, each on its own, so that one coming back is named.
  if [ ${#regressions[@]} -gt 0 ] &&
    ! (cd "$work/$target" && "$binary" -artifact_prefix="$work/$target/artifacts/" \
      "${regressions[@]}") >"$log" 2>&1; then
    echo "fuzz $target: a saved regression input fails again"
    report "$target" "$log" "$work/$target/artifacts"
    failed+=("$target")
    continue
  fi
  if (cd "$work/$target" && "$binary" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
    "${options[@]}" "${inputs[@]}") >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    corpus="$(find "$work/$target/corpus" -type f | wc -l)"
    echo "fuzz $target: ${runs:-?} executions in $seconds s, ${#regressions[@]} regression inputs replayed, $corpus new corpus inputs"
  else
    echo "fuzz $target: FAILED"
    report "$target" "$log" "$work/$target/artifacts"
    failed+=("$target")
  fi
done <"$build/fuzz_targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: all targets passed"

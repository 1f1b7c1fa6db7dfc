#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# Batch class sets under valgrind's memcheck: any memory error or any block definitely lost
# fails the run. Blocks that libcups keeps reachable for its own reuse until exit are not
# leaks and do not count.
#   memcheck_batch.sh PROGRAM PRIVATE_CUPSD CASE...
# Cases:
#   class_file    five fraction division sheets into one PDF file (pdf:PATH)
#   class_queue   two whole-number sheets as PDF jobs to a private CUPS queue (lp:paper)
program=$(realpath "$1")
private_cupsd=$(realpath "$2")
shift 2
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"

memcheck() {
  local log=$1
  shift
  valgrind -q --log-file="$log" --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite "$@" </dev/null
}

# Runs the batch command $2... under memcheck in the case's folder, with $1 sheets expected.
checked_batch() {
  local sheets=$1 dir=$root/$run
  shift
  mkdir -p "$dir"
  local code=0
  (cd "$dir" && memcheck "$dir/memcheck.log" "$program" sheet "$@" >"$dir/lines" 2>"$dir/err") ||
    code=$?
  [ "$code" != 99 ] || fail "memcheck found errors: $(cat "$dir/memcheck.log")"
  [ "$code" = 0 ] || fail "exit status $code: $(cat "$dir/err" "$dir/memcheck.log")"
  [ ! -s "$dir/memcheck.log" ] || fail "memcheck said: $(cat "$dir/memcheck.log")"
  [ "$(wc -l <"$dir/lines")" = "$sheets" ] || fail "sheets made: $(cat "$dir/lines")"
}

case_class_file() {
  checked_batch 5 fraction divide --sheets 5 --seed 5 --printer "pdf:$root/$run/class.pdf"
  expect_whole_pdf "$root/$run/class.pdf"
}

case_class_queue() {
  # Not local: the case's exit trap still needs it.
  cups=$(mktemp -d /tmp/tabulon-cups-XXXXXX)
  "$private_cupsd" start "$cups" $$ || fail "the private scheduler did not start"
  trap '"$private_cupsd" stop "$cups"; rm -rf "$cups"' EXIT
  CUPS_SERVER="$cups/cups.sock" checked_batch 2 whole multiply --sheets 2 --seed 5 --printer lp:paper
  wait_until "the last sheet to land" test -s "$cups/out/paper.pdf"
  expect_whole_pdf "$cups/out/paper.pdf"
}

cd "$root"
run_cases "$@"
echo "memcheck: $* passed"

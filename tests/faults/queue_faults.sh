#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# A print queue that fails between two sheets of a batch class set. The hold point stops the
# program just after it said that the first sheet went to the queue; the test makes the queue
# fail and lets the program go on. The first sheet must have reached the queue, the second
# be kept whole as a PDF in the current folder, and the run end with one clear line on
# stderr naming what failed and where the sheet went, status 1, no sheet after it.
#   queue_faults.sh PROGRAM HOLD_POINT PRIVATE_CUPSD CASE...
# Cases:
#   scheduler_stops   the private CUPS scheduler is gone
#   queue_rejects     the queue stops accepting jobs (cupsreject)
program=$(realpath "$1")
hold_point=$(realpath "$2")
private_cupsd=$(realpath "$3")
shift 3
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"

tool() { command -v "$1" || echo "/usr/sbin/$1"; }

# The sheet number that seed $1 gives, from a run of its own.
sheet_for_seed() {
  local dir=$root/$run/seed-$1
  mkdir -p "$dir"
  (cd "$dir" && "$program" sheet whole add --seed "$1" --printer "pdf:$dir" </dev/null) |
    sed -n 's/^sheet \([0-9]*\) .*/\1/p'
}

# Runs a three-sheet class set to the private queue "paper"; $1 makes the queue fail while
# the program holds after the first sheet. $2 is the problem the report must name.
queue_fails_between_sheets() {
  local make_it_fail=$1 problem=$2 dir=$root/$run
  # A short folder: the scheduler's socket path must stay under 107 bytes.
  cups=$(mktemp -d /tmp/tabulon-cups-XXXXXX)
  "$private_cupsd" start "$cups" $$ || fail "the private scheduler did not start"
  # Runs in the case's own process: stopped there, whatever the case does.
  trap '"$private_cupsd" stop "$cups"; rm -rf "$cups"' EXIT
  local first second
  first=$(sheet_for_seed 5)
  second=$(sheet_for_seed 6)
  mkdir -p "$dir/hold" "$dir/work"
  # shellcheck disable=SC2046 # one word per variable
  start_in_background "$dir" --in "$dir/work" env CUPS_SERVER="$cups/cups.sock" \
    $(hold_env "$dir/hold" stdout-flush:1) "$program" sheet whole add --sheets 3 --seed 5 \
    --printer lp:paper
  wait_held "$dir/hold"
  [ "$(cat "$dir/lines")" = "sheet $first (seed 5): lp:paper" ] ||
    fail "not the first sheet's line: $(cat "$dir/lines")"
  # The file device writes the document once the job has printed.
  wait_until "the first sheet to land" test -s "$cups/out/paper.pdf"
  expect_whole_pdf "$cups/out/paper.pdf"
  pdf_title "$cups/out/paper.pdf" | grep -qF "SHEET # $first" ||
    fail "the queue printed $(pdf_title "$cups/out/paper.pdf"), not sheet $first"
  "$make_it_fail"
  release "$dir/hold"
  local got
  got=$(background_status "$dir")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/err")"
  [ "$(wc -l <"$dir/lines")" = 1 ] || fail "sheets after the failure: $(cat "$dir/lines")"
  local kept=$dir/work/sheet-$second.pdf
  [ "$(cat "$dir/err")" = "tabulon: $problem; sheet kept as $kept (printing to lp:paper)" ] ||
    fail "stderr: $(cat "$dir/err")"
  expect_whole_pdf "$kept"
  pdf_title "$kept" | grep -qF "SHEET # $second" || fail "$kept is $(pdf_title "$kept")"
  [ "$(ls "$dir/work")" = "sheet-$second.pdf" ] || fail "more in the folder: $(ls "$dir/work")"
}

stop_scheduler() { "$private_cupsd" stop "$cups"; }
reject_jobs() { "$(tool cupsreject)" -h "$cups/cups.sock" paper; }

case_scheduler_stops() {
  queue_fails_between_sheets stop_scheduler "Cannot reach the print service"
}
case_queue_rejects() {
  queue_fails_between_sheets reject_jobs "Print queue paper is not accepting jobs"
}

cd "$root"
run_cases "$@"
echo "queue faults: $* passed"

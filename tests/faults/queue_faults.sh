#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# Print queues that fail. Between two sheets of a batch class set: the hold point stops the
# program just after it said that the first sheet went to the queue; the test makes the queue
# fail and lets the program go on. The first sheet must have reached the queue, the second
# be kept whole as a PDF in the current folder, and the run end with one clear line on
# stderr naming what failed and where the sheet went, status 1, no sheet after it.
# A print service that stalls: a stop signal ends the wait within a second, a service silent
# past the bound is named so; either way the sheet is kept and named. And a queue that
# cannot take sheets is refused at start, before any sheet or terminal, with status 2.
#   queue_faults.sh PROGRAM HOLD_POINT PRIVATE_CUPSD STALLING_SERVICE CASE...
# Cases:
#   scheduler_stops   the private CUPS scheduler is gone
#   queue_rejects     the queue stops accepting jobs (cupsreject)
#   stalled_term, stalled_hup, stalled_int   the signal while the service holds the job
#   stalled_past_bound   the service never answers the job (takes the bound, 12 s)
#   stalled_at_terminal  SIGTERM while a sheet from the dialogue waits on the service (tmux)
#   start_check       a missing queue, a closed one, no scheduler: refused at start
#   keys_last_lines_lost  stdout closed or full with the keys held: they are still sent
program=$(realpath "$1")
hold_point=$(realpath "$2")
private_cupsd=$(realpath "$3")
stalling_service=$(realpath "$4")
shift 4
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

# Runs a three-sheet class set (each key with its sheet) to the private queue "paper"; $1 makes the queue fail while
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
    --printer lp:paper --keys together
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
  [ "$(sheet_lines "$dir/lines")" = 1 ] || fail "sheets after the failure: $(cat "$dir/lines")"
  [ "$(tail -n 1 "$dir/lines")" = "sheets made: $first (1 of 3); not made: 2 sheets" ] ||
    fail "no summary of the sheets made: $(cat "$dir/lines")"
  local kept=$dir/work/sheet-$second.pdf
  [ "$(cat "$dir/err")" = "tabulon: $problem; sheet kept as $kept (printing to lp:paper, seed 6)" ] ||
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

# A private scheduler for the case, stopped when the case ends (also the stalling service).
start_scheduler() {
  # A short folder: the scheduler's socket path must stay under 107 bytes.
  cups=$(mktemp -d /tmp/tabulon-cups-XXXXXX)
  "$private_cupsd" start "$cups" $$ || fail "the private scheduler did not start"
  service_pid=
  trap '[ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null; "$private_cupsd" stop "$cups"; rm -rf "$cups"' EXIT
}

# A service on loopback that lets the start-up check through to the private scheduler and
# then holds every connection without a word; its address in $service.
start_stalling_service() {
  local passed=${1:-1}
  local dir=$root/$run
  start_scheduler
  mkdir -p "$dir/service" "$dir/work"
  "$stalling_service" "$dir/service" "$cups/cups.sock" "$passed" "$BASHPID" &
  service_pid=$!
  wait_until "the stalling service to listen" test -s "$dir/service/port"
  service=127.0.0.1:$(cat "$dir/service/port")
}

# One sheet (seed 5) to lp:paper through the stalling service.
stalled_job() {
  local dir=$root/$run
  start_stalling_service
  start_in_background "$dir" --in "$dir/work" env CUPS_SERVER="$service" \
    "$program" sheet whole add --seed 5 --printer lp:paper
  wait_until "the program to wait on the service" test -s "$dir/service/stalled"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $2 seconds for the program in $1 to end; prints its status.
status_within() {
  for _ in $(seq $(($2 * 20))); do
    [ -s "$1/status" ] && break
    sleep 0.05
  done
  [ -s "$1/status" ] || fail "still running after $2 s"
  cat "$1/status"
}

# The kept sheet: whole, the only file in the work folder, and sheet $1's.
expect_kept_sheet() {
  local kept=$1 sheet=$2 dir=$root/$run
  expect_whole_pdf "$kept"
  pdf_title "$kept" | grep -qF "SHEET # $sheet" || fail "$kept is $(pdf_title "$kept")"
  [ "$(ls "$dir/work")" = "sheet-$sheet.pdf" ] || fail "in the folder: $(ls "$dir/work")"
}

stopped_while_stalled() {
  local signal=$1 status=$2 dir=$root/$run
  stalled_job
  sleep 0.3
  local sent got took sheet
  sent=$(now_ms)
  kill "-$signal" "$(cat "$dir/pid")"
  got=$(status_within "$dir" 5)
  took=$(($(now_ms) - sent))
  [ "$got" = "$status" ] || fail "exit status $got, expected $status: $(cat "$dir/err")"
  [ "$took" -lt 1000 ] || fail "took $took ms to stop"
  [ ! -s "$dir/err" ] || fail "stderr: $(cat "$dir/err")"
  sheet=$(sheet_for_seed 5)
  [ "$(cat "$dir/lines")" = "sheet $sheet: $dir/work/sheet-$sheet.pdf" ] ||
    fail "summary: $(cat "$dir/lines")"
  expect_kept_sheet "$dir/work/sheet-$sheet.pdf" "$sheet"
}
case_stalled_term() { stopped_while_stalled TERM 143; }
case_stalled_hup() { stopped_while_stalled HUP 129; }
case_stalled_int() { stopped_while_stalled INT 130; }

case_stalled_past_bound() {
  local dir=$root/$run started got took sheet
  started=$(now_ms)
  stalled_job
  got=$(status_within "$dir" 20)
  took=$(($(now_ms) - started))
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/err")"
  if [ "$took" -lt 10000 ] || [ "$took" -ge 17000 ]; then fail "gave up after $took ms"; fi
  sheet=$(sheet_for_seed 5)
  local kept=$dir/work/sheet-$sheet.pdf
  [ "$(cat "$dir/err")" = "tabulon: The print service did not answer; sheet kept as $kept (printing to lp:paper, seed 5)" ] ||
    fail "stderr: $(cat "$dir/err")"
  [ ! -s "$dir/lines" ] || fail "summary: $(cat "$dir/lines")"
  expect_kept_sheet "$kept" "$sheet"
}

# One sheet (seed 5) printed at the terminal to lp:paper through the stalling service.
stalled_at_terminal_job() {
  local dir=$root/$run
  start_stalling_service
  start_in_terminal "$run" "$dir" --in "$dir/work" env CUPS_SERVER="$service" LC_ALL= \
    LANG=C.UTF-8 TERM=xterm-256color "$program" --seed 5 --printer lp:paper
  to_printer_prompt
  keys Space
  wait_until "the program to wait on the service" test -s "$dir/service/stalled"
}

case_stalled_at_terminal() {
  local dir=$root/$run
  stalled_at_terminal_job
  kill -TERM "$(cat "$dir/pid")"
  local got
  got=$(terminal_status "$dir")
  [ "$got" = 143 ] || fail "exit status $got, expected 143"
  expect_terminal_restored "$dir"
  local kept
  kept=$(ls "$dir/work")
  [[ "$kept" =~ ^sheet-[0-9]+\.pdf$ ]] || fail "in the folder: $kept"
  expect_whole_pdf "$dir/work/$kept"
  # Named on the normal screen once the terminal is back.
  local number=${kept#sheet-}
  wait_for "sheet ${number%.pdf}: $dir/work/$kept"
}

# CTRL+C at the terminal while the print service keeps the program waiting: nothing reads
# it as a key then, so it ends the wait as the interrupt it is.
case_break_key_while_stalled_at_terminal() {
  local dir=$root/$run
  stalled_at_terminal_job
  local sent took got
  sent=$(now_ms)
  keys C-c
  got=$(terminal_status "$dir")
  took=$(($(now_ms) - sent))
  [ "$got" = 130 ] || fail "exit status $got, expected 130"
  [ "$took" -lt 2000 ] || fail "took $took ms to stop"
  expect_terminal_restored "$dir"
  local kept
  kept=$(ls "$dir/work")
  [[ "$kept" =~ ^sheet-[0-9]+\.pdf$ ]] || fail "in the folder: $kept"
  expect_whole_pdf "$dir/work/$kept"
}

# A stop signal while the queue is checked at start: nothing was made, and the program ends
# as a stop ends it, not with a crash.
case_stopped_during_start_check() {
  local dir=$root/$run got
  start_stalling_service 0
  start_in_background "$dir" --in "$dir/work" env CUPS_SERVER="$service" \
    "$program" sheet whole add --seed 5 --printer lp:paper
  wait_until "the program to wait on the service" test -s "$dir/service/stalled"
  kill -TERM "$(cat "$dir/pid")"
  got=$(status_within "$dir" 5)
  [ "$got" = 143 ] || fail "exit status $got, expected 143: $(cat "$dir/err")"
  [ ! -s "$dir/err" ] || fail "stderr: $(cat "$dir/err")"
  [ -z "$(ls "$dir/work")" ] || fail "files made: $(ls "$dir/work")"
}

# Runs the program at once with destination $1 (batch, or at the terminal with "terminal"
# as $2) and expects status 2, nothing on stdout, and the line $3 on stderr.
refused_at_start() {
  local destination=$1 where=$2 line=$3 dir=$root/$run got=0
  mkdir -p "$dir/work"
  if [ "$where" = terminal ]; then
    (cd "$dir/work" && CUPS_SERVER=$cups/cups.sock "$program" --printer "$destination" \
      </dev/null >"$dir/out" 2>"$dir/err") || got=$?
  else
    (cd "$dir/work" && CUPS_SERVER=$cups/cups.sock "$program" sheet whole add --sheets 3 \
      --printer "$destination" </dev/null >"$dir/out" 2>"$dir/err") || got=$?
  fi
  [ "$got" = 2 ] || fail "$destination: exit status $got, expected 2: $(cat "$dir/err")"
  [ ! -s "$dir/out" ] || fail "$destination: stdout: $(cat "$dir/out")"
  [ "$(cat "$dir/err")" = "tabulon: $line ($destination)" ] ||
    fail "$destination: stderr: $(cat "$dir/err")"
  [ -z "$(ls "$dir/work")" ] || fail "$destination: files made: $(ls "$dir/work")"
}

case_start_check() {
  start_scheduler
  refused_at_start lp:nosuch batch "No print queue named nosuch"
  refused_at_start lp:nosuch terminal "No print queue named nosuch"
  refused_at_start lp-raw:closed batch "Print queue closed is not accepting jobs"
  "$private_cupsd" stop "$cups"
  refused_at_start lp:paper batch "Cannot reach the print service"
}

# Standard output closed or full at the first sheet's line of a set queued with its keys last:
# the run ends there, and the key held for the worksheet already printed is still sent.
case_keys_last_lines_lost() {
  local dir=$root/$run how
  start_scheduler
  for how in closed full; do
    mkdir -p "$dir/$how"
    rm -f "$cups/out/paper.pdf"
    local got=0
    if [ "$how" = closed ]; then
      (cd "$dir/$how" && CUPS_SERVER=$cups/cups.sock "$program" sheet whole add --sheets 3 \
        --seed 5 --keys last --printer lp:paper </dev/null >&- 2>"$dir/$how.err") || got=$?
    else
      (cd "$dir/$how" && CUPS_SERVER=$cups/cups.sock "$program" sheet whole add --sheets 3 \
        --seed 5 --keys last --printer lp:paper </dev/null >/dev/full 2>"$dir/$how.err") || got=$?
    fi
    [ "$got" = 1 ] || fail "$how: exit status $got, expected 1: $(cat "$dir/$how.err")"
    grep -q "^tabulon: cannot write the sheet's line" "$dir/$how.err" ||
      fail "$how: stderr: $(cat "$dir/$how.err")"
    # The queue's file holds the last job: the held key.
    wait_until "the held key to land" sh -c \
      "pdftotext '$cups/out/paper.pdf' - 2>/dev/null | grep -q 'ANSWER KEY'"
  done
}

cd "$root"
run_cases "$@"
echo "queue faults: $* passed"

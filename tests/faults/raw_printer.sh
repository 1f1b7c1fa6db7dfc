#!/usr/bin/env bash
# A raw printer that fails or stalls in the middle of a sheet.
#   raw_printer.sh PROGRAM CASE...
# Cases:
#   reader_gone_at_terminal  the reader of a FIFO goes away after 200 bytes while a 99-problem
#                            sheet prints at the terminal: the printing pauses are cut short,
#                            the error and the kept sheet show within seconds, not minutes
#   stopped_on_stdout        raw:- into a pipe nobody reads, then SIGINT: the sheet that waited
#                            is kept whole and named, as a print queue's is
program=$(realpath "$1")
shift
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"
command -v pdfinfo >/dev/null || { echo "poppler-utils is not installed: skipped"; exit 77; }

case_reader_gone_at_terminal() {
  command -v tmux >/dev/null || return 0
  local dir=$root/$run
  mkdir -p "$dir"
  mkfifo "$dir/pipe"
  (head -c 200 <"$dir/pipe" >/dev/null) &
  start_in_terminal "$run" "$dir" env LC_ALL= LANG=C.UTF-8 TERM=xterm-256color "$program" \
    --seed 5 --printer raw:pipe
  to_count_prompt
  keys 9 9 Enter
  wait_for "then press SPACE BAR"
  keys Space
  local started=$SECONDS
  wait_for "Device fault"
  # The pauses of 99 problems take two minutes; skipped, the report comes at once.
  [ $((SECONDS - started)) -le 3 ] || fail "the fault showed after $((SECONDS - started)) s"
  local kept
  kept=$(screen | tr -d '\n' | grep -oE "kept as $dir/sheet-[0-9]+\.pdf" | head -n 1)
  [ -n "$kept" ] || fail "the kept sheet is not named"
  # The fault and its place first, then what was kept.
  screen | tr -d '\n' | grep -qE "Device fault while printing to pipe; sheet [0-9]+ kept as" ||
    fail "the report does not read \"Device fault while printing to pipe; sheet N kept as\""
  expect_whole_pdf "${kept#kept as }"
  keys Enter
  [ "$(terminal_status "$dir")" = 1 ] || fail "exit status $(cat "$dir/status"), expected 1"
  expect_terminal_restored "$dir"
}

case_stopped_on_stdout() {
  local dir=$root/$run
  mkdir -p "$dir"
  mkfifo "$dir/out"
  # Holds the pipe open and reads nothing: the program fills it and waits.
  sleep 60 <"$dir/out" &
  local holder=$!
  (
    cd "$dir"
    "$program" sheet whole multiply --digits 3,2 --sheets 40 --seed 5 --printer raw:- \
      >"$dir/out" 2>"$dir/err" &
    echo $! >"$dir/pid"
    code=0
    wait $! || code=$?
    echo $code >"$dir/status"
  ) &
  wait_until "the program to start" test -s "$dir/pid"
  # Stalled: a sheet named, then no more for half a second.
  local before after
  wait_until "a sheet to be named" grep -q '^sheet [0-9]' "$dir/err"
  while :; do
    before=$(wc -l <"$dir/err")
    sleep 0.5
    after=$(wc -l <"$dir/err")
    [ "$before" != "$after" ] || break
  done
  kill -INT "$(cat "$dir/pid")"
  wait_until "the program to end" test -s "$dir/status"
  kill "$holder" 2>/dev/null || true
  [ "$(cat "$dir/status")" = 130 ] || fail "exit status $(cat "$dir/status"), expected 130"
  local line kept
  line=$(grep -E "^sheet [0-9]+: $dir/sheet-[0-9]+\.pdf$" "$dir/err") ||
    fail "the sheet that waited is not named: $(cat "$dir/err")"
  kept=${line#*: }
  expect_whole_pdf "$kept"
  pdf_title "$kept" | grep -qF "SHEET # $(echo "$line" | cut -d' ' -f2 | tr -d :)" ||
    fail "$kept is $(pdf_title "$kept")"
  tail -n 1 "$dir/err" | grep -qE "^sheets made: [0-9, ]+ \([0-9]+ of 40\); not made: [0-9]+ sheets$" ||
    fail "no summary of the sheets made: $(cat "$dir/err")"
}

run_cases "$@"

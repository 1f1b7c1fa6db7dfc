#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# SIGTERM and SIGHUP while a sheet is being written as a PDF. The hold point stops the
# program with its temporary file half written; the signal comes then, and the program goes
# on. Whatever it does with that sheet, the folder must hold no temporary file and no cut
# short PDF, every PDF there must be one the program named, the exit status is 128 + the
# signal, and a terminal is left in its normal modes.
#   stop_signals.sh PROGRAM HOLD_POINT CASE...
# Cases:
#   term_at_terminal, hup_at_terminal  a sheet printed from the dialogue in tmux (pdf)
#   hangup_at_terminal  the same, and the terminal itself goes away (its tmux session is
#                       killed), which hangs up the program
#   term_batch_file     a class set into one file (pdf:PATH), stopped in its third save
#   hup_batch_folder    a class set into a folder (pdf:FOLDER), stopped in its second sheet
#   term_batch_unheld   a large set (1000) into one file, stopped once the file has grown, with
#                       no hold: wherever the signal lands, the same must hold
#   kill_leftover       a class set killed (SIGKILL) in the middle of a write leaves its hidden
#                       temporary file; the next run into that folder removes it
program=$(realpath "$1")
hold_point=$(realpath "$2")
shift 2
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"

# The PDF that the held write was for is either absent or whole and of the held size.
expect_held_file_whole_or_absent() {
  local hold=$1 temp size final
  read -r temp size <"$hold/held"
  final=$(dirname "$temp")
  [ ! -e "$temp" ] || fail "the temporary file $temp is still there"
  expect_no_temporaries "$final"
  # The temporary file took its final name, or was dropped: nothing in between.
  local pdf
  for pdf in "$final"/*.pdf; do
    [ -e "$pdf" ] || continue
    expect_whole_pdf "$pdf"
  done
  echo "$size"
}

grown_or_ended() {
  [ -e "$1/status" ] || [ "$(stat -c %s "$1/class.pdf" 2>/dev/null || echo 0)" -gt 100000 ]
}

# Every PDF in folder $1 is whole and named on a line of $2 ("sheet 417 (seed 5): PATH"),
# and every PDF named there is in the folder.
expect_files_match_lines() {
  local folder=$1 lines=$2 pdf named
  for pdf in "$folder"/*.pdf; do
    [ -e "$pdf" ] || continue
    expect_whole_pdf "$pdf"
    grep -qF ": $pdf" "$lines" || fail "$pdf was written but not named: $(cat "$lines")"
  done
  while read -r named; do
    [ -e "${named##*: }" ] || fail "named but missing: $named"
  done < <(grep '^sheet [0-9]' "$lines")
}

at_terminal() {
  local signal=$1 status=$2 dir=$root/$run
  mkdir -p "$dir/hold"
  # shellcheck disable=SC2046 # one word per variable
  start_in_terminal "$run" "$dir" env $(hold_env "$dir/hold" temp-write:1) \
    LC_ALL= LANG=C.UTF-8 TERM=xterm-256color "$program" --seed 5
  to_printer_prompt
  keys Space
  wait_held "$dir/hold"
  local temp
  read -r temp _ <"$dir/hold/held"
  [ -s "$temp" ] || fail "no half-written temporary file while held"
  ls "$dir"/sheet-*.pdf >/dev/null 2>&1 && fail "a sheet file appeared before its write ended"
  if [ "$signal" = hangup ]; then
    tm kill-session -t "$run"
  else
    kill "-$signal" "$(cat "$dir/pid")"
  fi
  release "$dir/hold"
  local got
  got=$(terminal_status "$dir")
  [ "$got" = "$status" ] || fail "exit status $got, expected $status"
  # A terminal that went away has no modes to restore.
  [ "$signal" = hangup ] || expect_terminal_restored "$dir"
  local size
  size=$(expect_held_file_whole_or_absent "$dir/hold")
  for pdf in "$dir"/sheet-*.pdf; do
    [ -e "$pdf" ] || continue
    [ "$(stat -c %s "$pdf")" = "$size" ] || fail "$pdf has $(stat -c %s "$pdf") bytes, not $size"
  done
}
case_term_at_terminal() { at_terminal TERM 143; }
case_hup_at_terminal() { at_terminal HUP 129; }
# The terminal itself goes away, as when its window is closed: the hangup comes from it.
case_hangup_at_terminal() { at_terminal hangup 129; }

# A batch class set held in save number $4, stopped with signal $1 (status $2), into $3.
batch_held() {
  local signal=$1 status=$2 target=$3 at=$4 dir=$root/$run
  mkdir -p "$dir/hold" "$dir/out"
  # shellcheck disable=SC2046 # one word per variable
  start_in_background "$dir" env $(hold_env "$dir/hold" "temp-write:$at") "$program" sheet \
    whole multiply --digits 3,2 --sheets 40 --seed 5 --printer "$target"
  wait_held "$dir/hold"
  local named
  named=$(sheet_lines "$dir/lines")
  kill "-$signal" "$(cat "$dir/pid")"
  release "$dir/hold"
  local got
  got=$(background_status "$dir")
  [ "$got" = "$status" ] || fail "exit status $got, expected $status: $(cat "$dir/err")"
  [ ! -s "$dir/err" ] || fail "stderr: $(cat "$dir/err")"
  expect_held_file_whole_or_absent "$dir/hold" >/dev/null
  # The last line says which sheets were made before the stop.
  tail -n 1 "$dir/lines" | grep -qE "^sheets made: [0-9, ]+ \([0-9]+ of 40\); not made: [0-9]+ sheets$" ||
    fail "no summary of the sheets made: $(cat "$dir/lines")"
  # The batch stops before it begins another sheet: the held one is the last.
  [ "$(sheet_lines "$dir/lines")" -le $((named + 1)) ] || fail "went on after the signal: $(cat "$dir/lines")"
}

case_term_batch_file() {
  batch_held TERM 143 "pdf:$root/$run/out/class.pdf" 3
  local dir=$root/$run sheets
  sheets=$(sheet_lines "$dir/lines")
  expect_whole_pdf "$dir/out/class.pdf"
  # Two pages a sheet: the file holds every sheet named and no other.
  [ "$(pdf_pages "$dir/out/class.pdf")" = $((2 * sheets)) ] ||
    fail "class.pdf has $(pdf_pages "$dir/out/class.pdf") pages for $sheets sheets named"
}

case_hup_batch_folder() {
  batch_held HUP 129 "pdf:$root/$run/out" 2
  expect_files_match_lines "$root/$run/out" "$root/$run/lines"
}

case_term_batch_unheld() {
  local dir=$root/$run
  start_in_background "$dir" "$program" sheet fraction divide --sheets 1000 --seed 5 \
    --printer "pdf:$dir/class.pdf"
  # A file this size is rewritten many times a second, mostly inside libharu or the write.
  wait_until "the class set to grow" grown_or_ended "$dir"
  [ ! -e "$dir/status" ] || fail "ended before the signal, status $(cat "$dir/status"): $(cat "$dir/err")"
  kill -TERM "$(cat "$dir/pid")"
  local got
  got=$(background_status "$dir")
  [ "$got" = 143 ] || fail "exit status $got, expected 143: $(cat "$dir/err")"
  expect_no_temporaries "$dir"
  expect_whole_pdf "$dir/class.pdf"
  [ "$(pdf_pages "$dir/class.pdf")" = $((2 * $(sheet_lines "$dir/lines"))) ] ||
    fail "class.pdf has $(pdf_pages "$dir/class.pdf") pages for $(sheet_lines "$dir/lines") sheets named"
}

case_kill_leftover() {
  local dir=$root/$run
  mkdir -p "$dir/hold" "$dir/out"
  # Each save writes the file's body, then its end: the third write is in the second save.
  # shellcheck disable=SC2046 # one word per variable
  start_in_background "$dir/first" env $(hold_env "$dir/hold" "temp-write:3") "$program" sheet \
    whole multiply --digits 3,2 --sheets 40 --seed 5 --printer "pdf:$dir/out/class.pdf"
  wait_held "$dir/hold"
  kill -KILL "$(cat "$dir/first/pid")"
  [ "$(background_status "$dir/first")" = 137 ] || fail "not killed: $(cat "$dir/first/status")"
  [ -n "$(leftover_temporaries "$dir/out")" ] || fail "the killed run left no temporary file"
  start_in_background "$dir/second" "$program" sheet whole add --seed 5 --printer "pdf:$dir/out"
  local got
  got=$(background_status "$dir/second")
  [ "$got" = 0 ] || fail "exit status $got: $(cat "$dir/second/err")"
  expect_no_temporaries "$dir/out"
  expect_whole_pdf "$dir/out/class.pdf"
}

cd "$root"
run_cases "$@"
echo "stop signals: $* passed"

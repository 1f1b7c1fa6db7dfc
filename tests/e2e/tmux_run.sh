#!/usr/bin/env bash
# Drives the real program in real 80x25 terminals (tmux, without any user configuration),
# several runs side by side:
#   sheet    title, menu, one addition sheet printed to a file, quit, closing screen kept
#   sheet_de the same under a decimal-comma locale: the same printed bytes
#   pdf      the same with no destination named: the sheet lands as sheet-N.pdf in the
#            current folder, and the user is told its name when the program ends
#   term     SIGTERM at the menu: status 143, terminal back in its normal modes
#   stall    a printer FIFO nobody reads: "Printing out worksheet..." shows while the
#            program waits, and SIGTERM still ends it at once with 143
#   break    the same stalled printer: CTRL+C ends it at once with "*Break*" and 130
#   gone     a printer FIFO whose reader leaves after 10 bytes: the error report, status 1
#   resize   a too-small terminal gets the notice; grown back, the screen is intact and
#            the dialogue goes on (under LANG=C, where the rules use stand-in characters)
#   refuse   TERM=dumb and input that is not a terminal: one line on stderr, status 1
#   quick    a 99-problem sheet to a PDF: no printer to wait for, back at the menu within 5 s
#   paced    the same sheet to raw:PATH keeps the printer's pause (79 s): still printing
#            after 5 s, and SIGTERM ends it
set -euo pipefail
program=$(realpath "$1")
root=$(mktemp -d)
socket="tabulon-e2e-$$"
helpers=()
# -u: the screens are read back as UTF-8 whatever the locale of the test run.
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT

fail() {
  echo "[$run] $*" >&2
  screen | awk 'NF { printf "%2d|%s\n", NR, $0 }' >&2 || true
  exit 1
}
screen() { tm capture-pane -p -t "$run"; }
row() { screen | sed -n "$1p"; }
# Waits until the screen shows a text, for up to 15 seconds.
wait_for() {
  for _ in $(seq 150); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}
keys() { tm send-keys -t "$run" "$@"; }

# Starts run $1 in its own folder and terminal: the program with the remaining arguments,
# then its exit status and the terminal's modes as the shell finds them afterwards.
start() {
  local name=$1 dir=$root/$1
  shift
  mkdir -p "$dir"
  {
    echo "cd '$dir'"
    echo "sh -c 'echo \$\$ > pid; exec \"\$@\"' tabulon $(printf "'%s' " "$@")"
    echo "echo \$? > status.part; stty -a > stty; mv status.part status; exec sleep 600"
  } >"$dir/run.sh"
  tm new-session -d -s "$name" -x 80 -y 25 "sh '$dir/run.sh'"
}
# The exit status of the current run, waiting up to 10 seconds for it.
status() {
  for _ in $(seq 100); do
    [ -s "$root/$run/status" ] && { cat "$root/$run/status"; return; }
    sleep 0.1
  done
  fail "the program did not end"
}
expect_status() {
  local got
  got=$(status)
  [ "$got" = "$1" ] || fail "exit status $got, expected $1"
}
# The terminal is back in canonical mode with echo, as the shell left it.
expect_terminal_restored() {
  grep -qE '(^| )icanon( |;|$)' "$root/$run/stty" || fail "no icanon after the run: $(cat "$root/$run/stty")"
  grep -qE '(^| )echo( |;|$)' "$root/$run/stty" || fail "no echo after the run: $(cat "$root/$run/stty")"
}
stop_program() { kill -TERM "$(cat "$root/$run/pid")"; }
program_running() { kill -0 "$(cat "$root/$run/pid")" 2>/dev/null; }

# to_count_prompt and to_printer_prompt: the keys of a three-problem addition sheet.
# shellcheck source=../support/sheet_keys.sh
. "$(dirname "$0")/../support/sheet_keys.sh"

utf8=(env LC_ALL= LANG=C.UTF-8 TERM=xterm-256color)

run_sheet() {
  run=${1:-sheet}
  to_printer_prompt
  keys Space
  wait_for "Select the type of numbers:"
  row 6 | grep -qF "▄▄▄▄" || fail "the menu's rule is not drawn with half blocks"
  keys 5
  wait_for "Additional copies of TABULON may be ordered from:"
  keys x
  expect_status 0
  screen | grep -qF "Additional copies of TABULON" || fail "closing screen gone"
  grep -qF "MATH WORKSHEET - WHOLE NUMBER ADDITION" "$root/$run/out.prn" || fail "no worksheet"
  grep -qF "ANSWER KEY - WHOLE NUMBER ADDITION" "$root/$run/out.prn" || fail "no answer key"
  expect_terminal_restored
}
run_sheet_de() { run_sheet sheet_de; }

run_pdf() {
  run=pdf
  to_printer_prompt
  keys Space
  wait_for "Select the type of numbers:"
  keys 5
  wait_for "Additional copies of TABULON may be ordered from:"
  keys x
  expect_status 0
  local file
  file=$(cd "$root/pdf" && ls sheet-*.pdf 2>/dev/null) || fail "no sheet-N.pdf in the current folder"
  [ "$(echo "$file" | wc -l)" = 1 ] || fail "expected one PDF: $file"
  screen | grep -qE "^sheet [0-9]+: $file\$" || fail "the user was not told about $file"
  pdftotext -layout "$root/pdf/$file" - | grep -qF "ANSWER KEY - WHOLE NUMBER ADDITION" ||
    fail "$file does not hold the answer key"
  # The same sheet made in batch mode is the same PDF, byte for byte.
  mkdir "$root/pdf/batch"
  (cd "$root/pdf/batch" && env -u TABULON_PRINTER "$program" sheet whole add --digits 2,1 \
    --count 3 --seed 5 >/dev/null) || fail "the batch sheet failed"
  cmp -s "$root/pdf/$file" "$root/pdf/batch/$file" || fail "the batch PDF differs from $file"
}

run_term() {
  run=term
  wait_for "Press RETURN to continue"
  keys Enter
  wait_for "Enter your choice  1 - 5"
  stop_program
  expect_status 143
  expect_terminal_restored
}

run_stall() {
  run=stall
  to_printer_prompt
  keys Space
  wait_for "Printing out worksheet..."
  row 23 | grep -qF "Printing out worksheet..." || fail "the status is not on row 23"
  sleep 1
  program_running || fail "the program ended while the printer stalled"
  local before=$SECONDS
  stop_program
  expect_status 143
  [ $((SECONDS - before)) -le 2 ] || fail "SIGTERM took $((SECONDS - before)) seconds"
  expect_terminal_restored
}

run_break() {
  run="break"
  to_printer_prompt
  keys Space
  wait_for "Printing out worksheet..."
  sleep 0.5
  keys C-c
  expect_status 130
  screen | grep -qF "*Break*" || fail "no *Break* on the screen left behind"
  expect_terminal_restored
}

run_gone() {
  run=gone
  to_printer_prompt
  keys Space
  wait_for "Hit any key to return to system"
  screen | grep -qF "Device fault" || fail "no Device fault in the error report"
  keys x
  expect_status 1
  expect_terminal_restored
}

run_resize() {
  run=resize
  wait_for "Press RETURN to continue"
  keys Enter
  wait_for "Enter your choice  1 - 5"
  row 6 | grep -qF "____" || fail "no stand-in for the half blocks under LANG=C"
  local before
  before=$(screen)
  tm resize-window -t resize -x 60 -y 20
  wait_for "needs a terminal of at least 80 columns and 25 rows"
  tm resize-window -t resize -x 80 -y 25
  wait_for "Select the type of numbers:"
  [ "$(screen)" = "$before" ] || fail "the screen differs after growing back"
  keys 5
  wait_for "Additional copies of TABULON may be ordered from:"
  keys x
  expect_status 0
}

# A 99-problem sheet: SPACE, and the seconds until the menu shows again (or 5 have passed).
seconds_to_menu() {
  to_count_prompt
  keys 9 9 Enter
  wait_for "then press SPACE BAR"
  local began=$SECONDS
  keys Space
  for _ in $(seq 60); do
    screen | grep -qF "Select the type of numbers:" && break
    sleep 0.1
  done
  echo $((SECONDS - began))
}

run_quick() {
  run=quick
  local took
  took=$(seconds_to_menu)
  screen | grep -qF "Select the type of numbers:" || fail "not back at the menu after ${took}s"
  [ "$took" -lt 5 ] || fail "took ${took}s from SPACE to the menu"
  keys 5
  wait_for "Additional copies of TABULON may be ordered from:"
  keys x
  expect_status 0
}

run_paced() {
  run=paced
  seconds_to_menu >/dev/null
  screen | grep -qF "Printing out worksheet..." || fail "the printer's pause was not kept"
  stop_program
  expect_status 143
}

run_refuse() {
  run=refuse
  expect_status 1
  [ "$(wc -l <"$root/refuse/err")" = 1 ] || fail "expected one line on stderr: $(cat "$root/refuse/err")"
  grep -qF "'dumb' cannot move the cursor" "$root/refuse/err" || fail "$(cat "$root/refuse/err")"
  [ -z "$(screen | tr -d ' \n')" ] || fail "the screen was touched"
  local err
  err=$("$program" </dev/null 2>&1 >/dev/null) && fail "input from /dev/null was accepted"
  if [ "$(echo "$err" | wc -l)" != 1 ] || ! echo "$err" | grep -qF "standard input is not a terminal"; then
    fail "input not a terminal: $err"
  fi
}

cd "$root"
mkfifo "$root/stall.fifo" "$root/break.fifo" "$root/gone.fifo"
head -c 10 "$root/gone.fifo" >/dev/null &
helpers+=($!)

start sheet "${utf8[@]}" "$program" --printer "raw:$root/sheet/out.prn" --seed 5
start sheet_de env LC_ALL=de_DE.UTF-8 TERM=xterm-256color "$program" \
  --printer "raw:$root/sheet_de/out.prn" --seed 5
start pdf env -u TABULON_PRINTER "${utf8[@]}" "$program" --seed 5
start term "${utf8[@]}" "$program" --seed 5
start stall "${utf8[@]}" "$program" --printer "raw:$root/stall.fifo" --seed 5
start break "${utf8[@]}" "$program" --printer "raw:$root/break.fifo" --seed 5
start gone "${utf8[@]}" "$program" --printer "raw:$root/gone.fifo" --seed 5
start resize env LC_ALL= LANG=C TERM=xterm-256color "$program" --seed 5
start quick "${utf8[@]}" "$program" --printer "pdf:$root/quick.pdf" --seed 5
start paced "${utf8[@]}" "$program" --printer "raw:$root/paced.prn" --seed 5
# shellcheck disable=SC2016 # $0 is for the inner shell
start refuse sh -c 'TERM=dumb "$0" 2>err' "$program"

pids=()
for name in sheet sheet_de pdf term stall break gone resize refuse quick paced; do
  (run_"$name") &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if ! cmp -s "$root/sheet/out.prn" "$root/sheet_de/out.prn"; then
  echo "[sheet_de] the sheet printed under de_DE.UTF-8 differs:" >&2
  diff -a "$root/sheet/out.prn" "$root/sheet_de/out.prn" >&2 || true
  failed=1
fi
[ "$failed" = 0 ] || exit 1
echo "end-to-end runs passed"

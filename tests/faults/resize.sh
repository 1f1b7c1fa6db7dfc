#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# The terminal shrinks below 80x25 in the middle of the dialogue and grows back. The program
# shows its notice while the terminal is too small; grown back, the screen is exactly what
# it was and the dialogue goes on where it was: half-typed input is kept, and the sheet
# printed afterwards is byte for byte the one batch mode makes for the same answers.
#   resize.sh PROGRAM CASE...
# Cases:
#   while_typing    shrunk to 79x24 with the number of problems typed, not yet entered
#   while_printing  shrunk to 80x24, then 79x25, during the pause after the worksheet
#   small_terminal  shrunk to 40x10, 20x5 and through a storm of sizes, with keys typed over
#                   the notice: the notice fits every size, and the keys are not acted on
program=$(realpath "$1")
shift
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"

notice="needs a terminal of at least 80 columns and 25 rows"
same_screen() { [ "$(screen)" = "$1" ]; }
# The number of problems typed so far shows at its prompt.
typed_count() { screen | grep -qE "up to 99\) +$1 *\$"; }
# The screen is as it was, or the program has gone on to print the answer key.
kept_or_moved_on() { same_screen "$1" || shows "Printing out answer key..."; }

# Shrinks the terminal to $1 x $2, waits for the notice, and grows it back.
shrink_and_grow() {
  tm resize-window -t "$run" -x "$1" -y "$2"
  wait_for "$notice"
  tm resize-window -t "$run" -x 80 -y 25
}

start_sheet_run() {
  local dir=$root/$run
  start_in_terminal "$run" "$dir" env LC_ALL= LANG=C.UTF-8 TERM=xterm-256color "$program" \
    --seed 5 --printer "raw:$dir/out.prn"
  to_count_prompt
}

# Back at the menu: quit, and compare the sheet with the one batch mode makes.
finish_sheet_run() {
  local dir=$root/$run
  wait_for "Enter your choice  1 - 5"
  # The second key ends the pause on the highlighted choice, the third the closing pause.
  keys 5
  sleep 0.3
  keys x
  wait_for "Additional copies of TABULON may be ordered from:"
  keys x
  local got
  got=$(terminal_status "$dir")
  [ "$got" = 0 ] || fail "exit status $got"
  expect_terminal_restored "$dir"
  "$program" sheet whole add --digits 2,1 --count 3 --seed 5 --printer raw:- \
    </dev/null >"$dir/batch.prn" 2>/dev/null
  cmp -s "$dir/out.prn" "$dir/batch.prn" ||
    fail "the sheet differs from an undisturbed one: $(cmp "$dir/out.prn" "$dir/batch.prn" 2>&1)"
}

case_while_typing() {
  start_sheet_run
  # Typed but not yet entered: RETURN after the resize takes it, or the prompt stays.
  keys 3
  wait_until "the 3 to echo" typed_count 3
  local before
  before=$(screen)
  shrink_and_grow 79 24
  wait_until "the screen as it was" same_screen "$before"
  keys Enter
  wait_for "then press SPACE BAR"
  keys Space
  finish_sheet_run
}

case_while_printing() {
  start_sheet_run
  keys 3 Enter
  wait_for "then press SPACE BAR"
  keys Space
  wait_for "Printing out worksheet..."
  local before
  before=$(screen)
  shrink_and_grow 80 24
  shrink_and_grow 79 25
  # The program may have moved on meanwhile; if it has not, the screen is as it was.
  wait_until "the screen as it was, or the answer key" kept_or_moved_on "$before"
  finish_sheet_run
}

# Row by row, the notice at the size the terminal has now.
notice_is() { [ "$(screen)" = "$(printf '%s\n' "$@")" ]; }

case_small_terminal() {
  start_sheet_run
  keys 3
  wait_until "the 3 to echo" typed_count 3
  local before
  before=$(screen)
  tm resize-window -t "$run" -x 40 -y 10
  wait_until "the notice fitted to 40x10" notice_is "Tabulon needs a terminal of at least 80" \
    "columns and 25 rows." "This one has 40 columns and 10 rows:" "please make it larger."
  # Keys that would go on with the dialogue, or change its answer, typed blind.
  keys 9 Enter 5 Escape
  tm resize-window -t "$run" -x 20 -y 5
  wait_until "the short notice at 20x5" notice_is "Tabulon needs at" "least 80x25; this is" "20x5."
  local size
  for size in 79x25 80x24 10x2 60x20 1x1 79x24 33x7; do
    tm resize-window -t "$run" -x "${size%x*}" -y "${size#*x}"
    keys 7
  done
  # The keys are read (and dropped) before the terminal grows back.
  sleep 1
  tm resize-window -t "$run" -x 80 -y 25
  wait_until "the screen as it was" same_screen "$before"
  keys Enter
  wait_for "then press SPACE BAR"
  keys Space
  finish_sheet_run
}

cd "$root"
run_cases "$@"
echo "resize: $* passed"

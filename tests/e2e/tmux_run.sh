#!/usr/bin/env bash
# Drives the real program in a real 80x25 terminal (tmux): title, menu, one addition
# sheet printed to a file, quit, closing screen; checks the screens, the printed file
# and the exit status, and that the closing screen stays on the display.
set -euo pipefail
program=$1
work=$(mktemp -d)
socket="tabulon-e2e-$$"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

screen() { tm capture-pane -p -t e2e; }
# Waits until the screen shows a text, for up to 15 seconds.
wait_for() {
  for _ in $(seq 150); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  exit 1
}

cd "$work"
tm new-session -d -s e2e -x 80 -y 25 \
  "TERM=xterm-256color '$program' --printer raw:$work/out.prn --seed 5; echo \$? > $work/status; sleep 60"
wait_for "Press RETURN to continue"
wait_for "SN-00417Springfield Elementary School"
tm send-keys -t e2e Enter
wait_for "Enter your choice  1 - 5"
tm send-keys -t e2e 1
wait_for "WHOLE NUMBERS"
tm send-keys -t e2e 1
wait_for "1. Add Whole Numbers"
tm send-keys -t e2e 2 1 3 Enter
wait_for "then press SPACE BAR"
tm send-keys -t e2e Space
wait_for "Select the type of numbers:"
tm send-keys -t e2e 5
wait_for "Additional copies of TABULON may be ordered from:"
tm send-keys -t e2e x
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status")" = 0 ] || { echo "exit status $(cat "$work/status")" >&2; exit 1; }
screen | grep -qF "Additional copies of TABULON" || { echo "closing screen gone" >&2; screen >&2; exit 1; }
grep -qF "MATH WORKSHEET - WHOLE NUMBER ADDITION" "$work/out.prn"
grep -qF "ANSWER KEY - WHOLE NUMBER ADDITION" "$work/out.prn"
echo "end-to-end run passed"

# shellcheck shell=bash disable=SC2154 # program and hold_point come from the script
# Shared by the fault scripts (sourced, never run): a temporary folder removed at the end,
# a private tmux server without any user configuration, the hold point's handshake, and
# checks on the files the program leaves. The scripts take the program as $program and the
# hold point library as $hold_point.
set -euo pipefail

root=$(mktemp -d /tmp/tabulon-faults-XXXXXX)
chmod 755 "$root"
socket="tabulon-faults-$$"
# -u: the screens are read back as UTF-8 whatever the locale of the test run.
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
finish() {
  local pid_file pid
  # Programs a failed case left running: only ours, by the ids they were started with.
  while read -r pid_file; do
    pid=$(cat "$pid_file")
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qF "$program"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done < <(find "$root" -name pid -type f 2>/dev/null)
  # The shells that keep each terminal open after its program ended (see start_in_terminal).
  while read -r pid_file; do
    pid=$(cat "$pid_file")
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qF "sleep"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done < <(find "$root" -name keeper -type f 2>/dev/null)
  tm kill-server 2>/dev/null || true
  # Disks a case mounted for itself (in a mount namespace of the script's own).
  awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/self/mounts |
    while read -r mounted; do umount -l "$mounted" || true; done
  rm -rf "$root"
}
trap finish EXIT

# The name of the case that runs, for its messages.
run=main
fail() {
  echo "[$run] $*" >&2
  if tm has-session -t "$run" 2>/dev/null; then
    tm capture-pane -p -t "$run" | awk 'NF { printf "%2d|%s\n", NR, $0 }' >&2 || true
  fi
  exit 1
}

# Waits up to 10 seconds for a command to succeed.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

# --- Files ---------------------------------------------------------------------------

# Hidden temporary files the program left in a folder (none, when all is well).
leftover_temporaries() { find "$1" -maxdepth 1 -name '.*.tmp' -printf '%f\n'; }
expect_no_temporaries() {
  local left
  left=$(leftover_temporaries "$1")
  [ -z "$left" ] || fail "temporary files left in $1: $left"
}
# A PDF written whole: it ends with the end-of-file marker and the reader finds its pages.
expect_whole_pdf() {
  [ -s "$1" ] || fail "no PDF at $1"
  tail -c 8 "$1" | grep -q '%%EOF' || fail "$1 is cut short: $(tail -c 20 "$1" | od -c | head -2)"
  pdfinfo "$1" >/dev/null 2>&1 || fail "$1 does not read as a PDF"
}
pdf_pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
pdf_title() { pdfinfo "$1" | sed -n 's/^Title: *//p'; }

# --- The hold point ------------------------------------------------------------------

# The environment that holds the program at a step (see hold_point.cpp) with the
# handshake in folder $1.
hold_env() { echo "LD_PRELOAD=$hold_point TABULON_HOLD_DIR=$1 TABULON_HOLD_AT=$2"; }
held() { [ -s "$1/held" ]; }
wait_held() { wait_until "the program to reach its hold point" held "$1"; }
release() { touch "$1/go"; }

# --- Terminals -----------------------------------------------------------------------

screen() { tm capture-pane -p -t "$run"; }
row() { screen | sed -n "$1p"; }
# Whether the screen shows a text, also where it runs on from one row to the next.
shows() { screen | tr -d '\n' | grep -qF -- "$1"; }
wait_for() { wait_until "the screen to show: $1" shows "$1"; }
keys() { tm send-keys -t "$run" "$@"; }

# Starts case $1 in its own 80x25 terminal, keeping its records in folder $2: the remaining
# words are the command, run in $2 unless "--in FOLDER" comes first. When it ends, the
# records get its exit status and the terminal's modes.
start_in_terminal() {
  local name=$1 dir=$2 work=$2
  shift 2
  if [ "$1" = --in ]; then
    work=$2
    shift 2
  fi
  mkdir -p "$dir"
  {
    # The records are kept even when the terminal hangs up, or CTRL+C reaches everything
    # the terminal runs (as it does while a print service keeps the program waiting).
    echo "trap '' HUP INT"
    echo "cd '$work'"
    echo "sh -c 'echo \$\$ > \"$dir/pid\"; exec \"\$@\"' tabulon $(printf "'%s' " "$@")"
    echo "echo \$? > '$dir/status.part'; stty -a > '$dir/stty'; mv '$dir/status.part' '$dir/status'"
    # The terminal stays open for its screen to be read; its keeper hears the hang-up again,
    # and finish ends it by its id should the hang-up not come.
    echo "trap - HUP INT"
    echo "echo \$\$ > '$dir/keeper'"
    echo "exec sleep 600"
  } >"$dir/run.sh"
  tm new-session -d -s "$name" -x 80 -y 25 "sh '$dir/run.sh'"
}
# The exit status of the program run in folder $1.
terminal_status() {
  wait_until "the program to end" test -s "$1/status"
  cat "$1/status"
}
# The terminal is back in canonical mode with echo, as the shell left it.
expect_terminal_restored() {
  grep -qE '(^| )icanon( |;|$)' "$1/stty" || fail "no icanon after the run: $(cat "$1/stty")"
  grep -qE '(^| )echo( |;|$)' "$1/stty" || fail "no echo after the run: $(cat "$1/stty")"
}

# to_count_prompt and to_printer_prompt: the keys of a three-problem addition sheet.
# shellcheck source=../support/sheet_keys.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/sheet_keys.sh"

# --- Batch runs in the background ------------------------------------------------------

# Starts a command without standard input, keeping its records in folder $1: its output in
# $1/lines and $1/err, its process id in $1/pid and, once it ends, its exit status in
# $1/status. It runs in $1 unless "--in FOLDER" comes first.
start_in_background() {
  local dir=$1 work=$1
  shift
  if [ "$1" = --in ]; then
    work=$2
    shift 2
  fi
  mkdir -p "$dir"
  (
    cd "$work"
    "$@" </dev/null >"$dir/lines" 2>"$dir/err" &
    echo $! >"$dir/pid.part"
    mv "$dir/pid.part" "$dir/pid"
    code=0
    wait $! || code=$?
    echo $code >"$dir/status.part"
    mv "$dir/status.part" "$dir/status"
  ) &
  wait_until "the program to start" test -s "$dir/pid"
}
# The exit status of the command started in folder $1.
background_status() {
  wait_until "the program to end" test -s "$1/status"
  cat "$1/status"
}

# Runs the named cases side by side; fails when any of them failed.
run_cases() {
  local pids=() failed=0 pid
  for name in "$@"; do
    (
      run=$name
      "case_$name"
    ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return "$failed"
}

# The lines that name a sheet ("sheet 417 (seed 5): class.pdf"), not the summary of a set that
# ended early ("sheets made: ...").
sheet_lines() {
  grep -c '^sheet [0-9]' "$1" || true
}

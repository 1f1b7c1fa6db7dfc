#!/usr/bin/env bash
# A worksheet is never on disk without its key, with the keys apart: the program is killed
# right after each file it names (the hold point's rename step), and what it leaves is read.
#   keys_apart.sh PROGRAM HOLD_POINT CASE...
program=$(realpath "$1")
hold_point=$(realpath "$2")
shift 2
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"
command -v pdfinfo >/dev/null || { echo "poppler-utils is not installed: skipped"; exit 77; }

# The sheet numbers a PDF's title names ("... - SHEETS # 12, 345"), one a line, sorted.
title_numbers() { pdf_title "$1" | sed -n 's/.*SHEETS\{0,1\} # //p' | tr -d ' ' | tr ',' '\n' | sort; }

# Runs the set held right after its Nth rename ($2) in folder $1 and kills it there; false
# when the run ended before it named that many files.
killed_after_rename() {
  local dir=$1 n=$2
  shift 2
  # shellcheck disable=SC2046 # the environment words, split as hold_env gives them
  start_in_background "$dir" env $(hold_env "$dir" "rename:$n") "$program" "$@"
  wait_until "the rename or the end" sh -c "[ -s '$dir/held' ] || [ -s '$dir/status' ]"
  if [ -s "$dir/status" ]; then
    release "$dir"
    return 1
  fi
  kill -KILL "$(cat "$dir/pid")"
  background_status "$dir" >/dev/null
}

# One file for the set, its keys in class-keys.pdf: at every save the pair is replaced, so
# each kill lands between or after the two renames of one save.
case_one_file() {
  local n=1 dir missing
  while :; do
    dir="$root/one_file/$n"
    mkdir -p "$dir/out"
    killed_after_rename "$dir" "$n" sheet whole add --sheets 12 --seed 5 --keys apart \
      --printer "pdf:$dir/out/class.pdf" || break
    if [ -e "$dir/out/class.pdf" ]; then
      expect_whole_pdf "$dir/out/class.pdf"
      [ -e "$dir/out/class-keys.pdf" ] || fail "killed after rename $n: class.pdf has no keys"
      expect_whole_pdf "$dir/out/class-keys.pdf"
      missing=$(comm -23 <(title_numbers "$dir/out/class.pdf") \
        <(title_numbers "$dir/out/class-keys.pdf"))
      [ -z "$missing" ] || fail "killed after rename $n: no key for sheets $(echo "$missing" | tr "\n" " ")"
    fi
    n=$((n + 1))
  done
  # Saved after sheets 1, 2, 4, 8 and at the end: two renames each.
  [ "$n" -gt 8 ] || fail "only $((n - 1)) renames were held"
}

# A file for each worksheet and each key in a folder.
case_folder() {
  local n=1 dir sheet
  while :; do
    dir="$root/folder/$n"
    mkdir -p "$dir/out"
    killed_after_rename "$dir" "$n" sheet whole add --sheets 4 --seed 5 --keys apart \
      --printer "pdf:$dir/out/" || break
    for sheet in "$dir"/out/sheet-*.pdf; do
      [ -e "$sheet" ] || continue
      case $sheet in *-key.pdf) continue ;; esac
      [ -e "${sheet%.pdf}-key.pdf" ] || fail "killed after rename $n: $sheet has no key"
    done
    n=$((n + 1))
  done
  [ "$n" -gt 8 ] || fail "only $((n - 1)) renames were held"
}

run_cases "$@"

# shellcheck shell=bash
# The keys of a three-problem whole-number addition sheet, for the scripts that drive the
# real program in tmux (sourced; the script gives wait_for TEXT and keys KEY...). The
# second 1 ends the menu's highlight pause and picks Add.

# From the title screen to the count question, its answer not yet typed.
to_count_prompt() {
  wait_for "Press RETURN to continue"
  keys Enter
  wait_for "Enter your choice  1 - 5"
  keys 1
  sleep 0.3
  keys 1
  wait_for "1. Add Whole Numbers"
  keys 2 1
  wait_for "Problems you want?"
}

# From the title screen to the printer prompt.
to_printer_prompt() {
  to_count_prompt
  keys 3 Enter
  wait_for "then press SPACE BAR"
}

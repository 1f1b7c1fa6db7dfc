#pragma once
// How the program meets signals, decided once at start-up:
// - SIGTERM, SIGHUP and SIGINT ask for an orderly stop: the handler only notes the signal,
//   and without SA_RESTART a wait ends at once, so the waiting code looks at the note and
//   ends the run (SIGINT at the terminal is the break key instead).
// - SIGPIPE and SIGXFSZ are ignored: a pipe whose reader has gone or a file at its size
//   limit then fails the write (EPIPE, EFBIG), reported like any failure, instead of ending
//   the program on the spot with a half-written file and the terminal left raw.

namespace tabulon {

// Installs the policy above; called once, first thing in main.
void installSignalPolicy();

// The stop signal that arrived (SIGTERM, SIGHUP, SIGINT), or 0.
int pendingStopSignal();

// True once for each SIGINT that arrived: the terminal's break key, taken and cleared.
bool takeBreakSignal();

}  // namespace tabulon

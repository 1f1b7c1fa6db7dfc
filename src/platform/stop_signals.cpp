/*
 * Notes stop signals in one sig_atomic_t that the handler only writes. installSignalPolicy must
 * run before pendingStopSignal or takeBreakSignal can see any signal.
 */
#include "platform/stop_signals.hpp"

#include <csignal>
#include <initializer_list>

namespace tabulon {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signal) {
  gStopSignal = signal;
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait ends at once
  sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalPolicy() {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) handle(signal, onStopSignal);
  for (int signal : {SIGPIPE, SIGXFSZ}) handle(signal, SIG_IGN);
}

int pendingStopSignal() {
  return gStopSignal;
}

bool takeBreakSignal() {
  // The handler keeps only the latest signal, so a later signal overwrites an earlier one. Only
  // SIGINT is cleared here, so SIGTERM and SIGHUP stay pending.
  if (gStopSignal != SIGINT) return false;
  gStopSignal = 0;
  return true;
}

}  // namespace tabulon

#pragma once
// The queue target a destination text names, read by the command line's own parser and
// built as the wiring builds it, so the queue tests can name queues as a user does.

#include <string_view>

#include "queue/queue_target.hpp"
#include "shell/destination.hpp"

namespace tabulon::testing {

inline QueueTarget queueTargetOf(std::string_view text) {
  const Destination destination = parseDestination(text).value();
  return {destination.target,
          destination.kind == Destination::Kind::RawQueue ? QueueFormat::Raw : QueueFormat::Pdf};
}

}  // namespace tabulon::testing

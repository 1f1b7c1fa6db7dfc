/*
 * Spells a queue target back as the destination text the user writes.
 */
#include "queue/queue_target.hpp"

namespace tabulon {

std::string QueueTarget::destination() const {
  if (format == QueueFormat::Raw) return "lp-raw:" + queue;
  return queue.empty() ? std::string("lp") : "lp:" + queue;
}

}  // namespace tabulon

#include "queue/queue_target.hpp"

namespace tabulon {

std::string QueueTarget::destination() const {
  if (format == QueueFormat::Raw) return "lp-raw:" + queue;
  return queue.empty() ? std::string("lp") : "lp:" + queue;
}

std::optional<QueueTarget> parseQueueTarget(std::string_view destination) {
  if (destination == "lp") return QueueTarget{};
  const auto named = [&](std::string_view prefix,
                         QueueFormat format) -> std::optional<QueueTarget> {
    if (!destination.starts_with(prefix) || destination.size() == prefix.size()) {
      return std::nullopt;
    }
    return QueueTarget{std::string(destination.substr(prefix.size())), format};
  };
  if (auto target = named("lp:", QueueFormat::Pdf)) return target;
  return named("lp-raw:", QueueFormat::Raw);
}

}  // namespace tabulon

/*
 * Hands a single path from one caller to another under a mutex, so a path is taken at most once.
 */
#include "main/pending_path.h"

#include <utility>

namespace tolmur {

void PendingPath::replace(std::string path) {
  std::lock_guard lock(mutex_);
  path_ = std::move(path);
}

std::optional<std::string> PendingPath::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(path_, std::nullopt);
}

}  // namespace tolmur

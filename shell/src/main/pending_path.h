#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace tolmur {

// The app path a deep link left for the page: deep-link handling replaces it, the page takes it
// (`take_pending_path`). Only the latest path is kept; there is no queue.
class PendingPath {
 public:
  void replace(std::string path);
  // The path, leaving nothing behind; nullopt when there was none.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

}  // namespace tolmur

#pragma once

#include <filesystem>
#include <optional>

namespace tolmur::platform {

class AppPaths {
 public:
  virtual ~AppPaths() = default;

  // The program's configuration folder (the user's configuration folder joined with the application
  // identifier); it may not exist yet. Nothing when the user's folder cannot be found.
  virtual std::optional<std::filesystem::path> resolve_app_config_dir() = 0;
};

}  // namespace tolmur::platform

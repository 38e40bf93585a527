#pragma once
// Recording stand-ins for the platform ports the native commands use.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/app_paths.h"
#include "platform/clipboard.h"
#include "platform/secret_store.h"
#include "platform/window_theme.h"
#include "png/png_decoder.h"

namespace tolmur::testing {

class FakeAppPaths : public platform::AppPaths {
 public:
  std::optional<std::filesystem::path> dir;
  std::optional<std::filesystem::path> resolve_app_config_dir() override { return dir; }
};

class FakeClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> failure;
  std::vector<RgbaImage> copied;

  platform::Status copy_image_to_clipboard(std::uint32_t width, std::uint32_t height,
                                           std::span<const std::uint8_t> rgba) override {
    if (failure) return platform::Status::failure(*failure);
    copied.push_back(RgbaImage{width, height, {rgba.begin(), rgba.end()}});
    return platform::Status::success();
  }
};

// Records every request in order, as text, so tests can tell what happened and what did not.
class FakeWindow : public platform::ThemedWindow {
 public:
  std::optional<std::string> theme_failure;
  bool background_fails = false;
  std::vector<std::string> calls;

  platform::Status set_window_theme(std::optional<platform::WindowTheme> theme) override {
    calls.push_back(std::string("theme ") +
                    (!theme ? "system" : *theme == platform::WindowTheme::Dark ? "dark" : "light"));
    return theme_failure ? platform::Status::failure(*theme_failure) : platform::Status::success();
  }
  std::optional<platform::WindowTheme> get_window_theme() override { return std::nullopt; }
  platform::Status set_window_background(platform::Rgba c) override {
    calls.push_back("window " + hex(c));
    return background_fails ? platform::Status::failure("no background") : platform::Status::success();
  }
  platform::Status set_webview_background(platform::Rgba c) override {
    calls.push_back("webview " + hex(c));
    return platform::Status::success();
  }

 private:
  static std::string hex(platform::Rgba c) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
  }
};

// A credential store in memory, keyed by (service, user), with switchable failures.
class FakeCredentialStore : public platform::CredentialStore {
 public:
  std::map<std::pair<std::string, std::string>, std::string> items;
  std::optional<std::string> open_failure, read_failure, write_failure, remove_failure;

  std::variant<std::unique_ptr<platform::CredentialEntry>, platform::Status> credential_store_entry(
      std::string_view service, std::string_view user) override {
    if (open_failure) return platform::Status::failure(*open_failure);
    return std::unique_ptr<platform::CredentialEntry>(
        std::make_unique<Entry>(*this, std::make_pair(std::string(service), std::string(user))));
  }

 private:
  class Entry : public platform::CredentialEntry {
   public:
    Entry(FakeCredentialStore& store, std::pair<std::string, std::string> key) : store_(store), key_(std::move(key)) {}

    std::variant<std::optional<std::string>, platform::Status> read() override {
      if (store_.read_failure) return platform::Status::failure(*store_.read_failure);
      auto it = store_.items.find(key_);
      if (it == store_.items.end()) return std::optional<std::string>{};
      return std::optional<std::string>(it->second);
    }
    platform::Status write(std::string_view secret) override {
      if (store_.write_failure) return platform::Status::failure(*store_.write_failure);
      store_.items[key_] = std::string(secret);
      return platform::Status::success();
    }
    platform::Status remove() override {
      if (store_.remove_failure) return platform::Status::failure(*store_.remove_failure);
      store_.items.erase(key_);
      return platform::Status::success();
    }

   private:
    FakeCredentialStore& store_;
    std::pair<std::string, std::string> key_;
  };
};

}  // namespace tolmur::testing

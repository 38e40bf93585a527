/*
 * Implements the platform ports in memory: a test sets public fields to choose an outcome, runs
 * the code under test, then reads back what reached the port. A chosen failure comes back as a
 * failed status, never as an exception. The path, clipboard and window fakes answer within the
 * call, while the credential store can queue its answers until the test releases them. Nothing
 * here locks, so a fake and the test that inspects it belong on one thread.
 */
#pragma once
// Recording stand-ins for the platform ports the native commands use.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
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
  // Unset by default, so resolving answers nullopt until a test assigns a folder.
  std::optional<std::filesystem::path> dir;
  std::optional<std::filesystem::path> resolve_app_config_dir() override { return dir; }
};

class FakeClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> failure;
  std::vector<RgbaImage> copied;

  platform::Status copy_image_to_clipboard(std::uint32_t width, std::uint32_t height,
                                           std::span<const std::uint8_t> rgba) override {
    // A refused copy returns before the push, so `copied` holds successful copies only.
    if (failure) return platform::Status::failure(*failure);
    // The span only borrows the caller's pixels; copying them keeps them readable after the call
    // returns.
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
    // Recorded before the outcome is decided, so a failing request shows up in `calls` too. No
    // theme at all reads "theme system".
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
    // One '#', eight hex digits and the terminator fill the ten bytes exactly for channels up to
    // 255: 255, 0, 16, 128 reads "#FF001080".
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
  }
};

// A credential store in memory, keyed by (service, user), with switchable failures. It answers at
// once, or, while `holding`, only when `answer_held` is called, as a store that asks the user first.
class FakeCredentialStore : public platform::CredentialStore {
 public:
  std::map<std::pair<std::string, std::string>, std::string> items;
  // `unreachable` fails all three operations and wins over the failure of a single one.
  std::optional<std::string> unreachable, read_failure, write_failure, remove_failure;
  bool holding = false;

  void read(std::string_view service, std::string_view user, std::function<void(ReadResult)> done) override {
    // The key is built now because the views may be gone by the time a held call is answered. The
    // failures and `items` are looked at only when answering, so a read held behind a write sees
    // that write.
    answer([this, key = key_of(service, user), done = std::move(done)] {
      if (auto failure = unreachable ? unreachable : read_failure) return done(platform::Status::failure(*failure));
      auto it = items.find(key);
      // A missing item is a successful answer holding nullopt, distinct from a failure.
      done(it == items.end() ? std::optional<std::string>{} : std::optional<std::string>(it->second));
    });
  }
  void write(std::string_view service, std::string_view user, std::string_view secret,
             std::function<void(platform::Status)> done) override {
    answer([this, key = key_of(service, user), text = std::string(secret), done = std::move(done)] {
      if (auto failure = unreachable ? unreachable : write_failure) return done(platform::Status::failure(*failure));
      items[key] = text;
      done(platform::Status::success());
    });
  }
  void remove(std::string_view service, std::string_view user, std::function<void(platform::Status)> done) override {
    answer([this, key = key_of(service, user), done = std::move(done)] {
      if (auto failure = unreachable ? unreachable : remove_failure) return done(platform::Status::failure(*failure));
      // Erasing a key that is not there still answers success.
      items.erase(key);
      done(platform::Status::success());
    });
  }

  // Gives the held calls their answers, in the order they came.
  void answer_held() {
    // The queue is emptied before any answer runs, so a callback that makes a new call while
    // `holding` appends to `held_` without disturbing this loop. That call waits for the next
    // `answer_held`.
    auto held = std::move(held_);
    held_.clear();
    for (auto& finish : held) finish();
  }
  std::size_t held() const { return held_.size(); }

 private:
  static std::pair<std::string, std::string> key_of(std::string_view service, std::string_view user) {
    return {std::string(service), std::string(user)};
  }
  void answer(std::function<void()> finish) {
    if (holding) held_.push_back(std::move(finish));
    else finish();
  }
  std::vector<std::function<void()>> held_;
};

}  // namespace tolmur::testing

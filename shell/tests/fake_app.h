#pragma once
// A fake application for the shell's rules: it writes every request it receives, in order, to one
// log, and delivers emitted events to native listeners the way the real event channel does.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"

namespace tolmur::test {

class FakeWindow : public platform::Window {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : log_(log) {}

  bool fail_requests = false;

  platform::Status unminimize() override { return record("unminimize"); }
  platform::Status show() override { return record("show"); }
  platform::Status set_focus() override { return record("focus"); }

 private:
  platform::Status record(const char* request) {
    log_.push_back(request);
    return fail_requests ? platform::Status::failure("refused") : platform::Status::success();
  }
  std::vector<std::string>& log_;
};

class FakeDeepLinks : public platform::DeepLinks {
 public:
  std::optional<std::vector<std::string>> configured_schemes = std::vector<std::string>{"tolmur"};
  std::vector<Url> current_links;

  const std::vector<std::string>* schemes() const override {
    return configured_schemes ? &*configured_schemes : nullptr;
  }
  platform::Status register_schemes() override { return platform::Status::success(); }
  std::optional<std::vector<Url>> start_links() override { return std::nullopt; }
  void set_current_links(std::vector<Url> links) override { current_links = std::move(links); }
};

class FakeApp : public platform::App {
 public:
  std::vector<std::string> log;
  std::optional<FakeWindow> window{std::in_place, log};
  std::optional<FakeDeepLinks> links{std::in_place};

  platform::Window* main_window() override { return window ? &*window : nullptr; }

  platform::Status emit(std::string_view event, const nlohmann::json& payload) override {
    const std::string text = payload.dump();
    log.push_back("emit " + std::string(event) + " " + text);
    // A listener may register others; they hear the next emit, not this one.
    const auto listeners = listeners_[std::string(event)];
    for (const auto& listener : listeners) listener(text);
    return platform::Status::success();
  }

  void listen(std::string event, std::function<void(std::string_view)> listener) override {
    listeners_[std::move(event)].push_back(std::move(listener));
  }

  platform::DeepLinks* deep_links() override { return links ? &*links : nullptr; }

 private:
  std::map<std::string, std::vector<std::function<void(std::string_view)>>> listeners_;
};

}  // namespace tolmur::test

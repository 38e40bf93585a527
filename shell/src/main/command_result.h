#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

namespace tolmur {

// What a command answers the page: a JSON value, or a plain text that the page's call is rejected
// with (the page shows some of these texts as they are, so they stay plain strings).
class CommandResult {
 public:
  static CommandResult ok(nlohmann::json value = nullptr) { return CommandResult(std::move(value), {}, true); }
  static CommandResult fail(std::string text) { return CommandResult(nullptr, std::move(text), false); }

  bool is_ok() const { return ok_; }
  const nlohmann::json& value() const { return value_; }
  const std::string& error() const { return error_; }

  friend bool operator==(const CommandResult&, const CommandResult&) = default;

 private:
  CommandResult(nlohmann::json value, std::string error, bool ok)
      : value_(std::move(value)), error_(std::move(error)), ok_(ok) {}

  nlohmann::json value_;
  std::string error_;
  bool ok_;
};

// Takes a command's answer once it is there.
using Answer = std::function<void(CommandResult)>;

// A command that waits on the system (the credential store) answers later: it is started with the
// function that takes its answer, and meanwhile the main loop runs on.
using AnswerLater = std::function<void(Answer answer)>;

// What running a command gives: its answer now, or how to get it later.
using CommandOutcome = std::variant<CommandResult, AnswerLater>;

}  // namespace tolmur

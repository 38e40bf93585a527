#pragma once

#include <string>
#include <utility>

namespace tolmur::platform {

// The outcome of a request to the platform: success, or failure with the platform's own message text.
// Most callers ignore it; the native commands hand the text to the page unchanged.
class Status {
 public:
  static Status success() { return Status{}; }
  static Status failure(std::string message) { return Status{std::move(message), false}; }

  bool ok() const { return ok_; }
  // Empty on success.
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  Status(std::string message, bool ok) : message_(std::move(message)), ok_(ok) {}

  std::string message_;
  bool ok_ = true;
};

}  // namespace tolmur::platform

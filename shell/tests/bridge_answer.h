#pragma once
// The bridge's answer to one message, for tests whose commands all answer at once (the fake credential
// store does unless told to hold).
#include <optional>
#include <string>
#include <string_view>

#include "main/bridge.h"

namespace tolmur::testing {

inline std::string answer_now(const Bridge& bridge, std::string_view message, std::string_view page,
                              std::string_view window) {
  std::optional<std::string> answer;
  bridge.dispatch(message, page, window, [&answer](std::string text) { answer = std::move(text); });
  return answer.value_or("no answer yet");
}

}  // namespace tolmur::testing

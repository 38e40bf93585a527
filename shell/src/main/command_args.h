#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tolmur {

// One call of a command: its name and its JSON object of named arguments.
struct CommandCall {
  std::string_view command;
  const nlohmann::json& args;
};

// A missing or mistyped argument. The bridge answers the call with what() before the command runs,
// so every reader below is used before a command changes anything.
class InvalidArgument : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The invalid-argument text: it names the argument and the command.
std::string invalid_argument_text(std::string_view argument, std::string_view command, std::string_view expected);

// Readers of named arguments; each throws InvalidArgument when the argument is missing or mistyped.
std::string required_string(const CommandCall& call, std::string_view name);
bool required_bool(const CommandCall& call, std::string_view name);
// A string, or null; an absent key counts as null.
std::optional<std::string> nullable_string(const CommandCall& call, std::string_view name);
// An array of whole numbers 0 to 255.
std::vector<std::uint8_t> required_bytes(const CommandCall& call, std::string_view name);

}  // namespace tolmur

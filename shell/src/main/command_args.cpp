/*
 * Reads typed arguments out of a command call's JSON object. The readers share find_argument for
 * the lookup and refuse for the failure, so a wrong argument surfaces as an InvalidArgument, which
 * Bridge::dispatch turns into the answer. Results are copies and may outlive the call.
 */
#include "main/command_args.h"

namespace tolmur {
namespace {

// Null means the key is absent or args is no object. A key holding JSON null gives a valid
// pointer, so callers test for that themselves. The pointer is good only as long as call.args.
const nlohmann::json* find_argument(const CommandCall& call, std::string_view name) {
  if (!call.args.is_object()) return nullptr;
  auto it = call.args.find(name);
  return it == call.args.end() ? nullptr : &*it;
}

// Being noreturn, it lets the readers use the value right after their check without another
// branch.
[[noreturn]] void refuse(const CommandCall& call, std::string_view name, std::string_view expected) {
  throw InvalidArgument(invalid_argument_text(name, call.command, expected));
}

}  // namespace

std::string invalid_argument_text(std::string_view argument, std::string_view command, std::string_view expected) {
  return "invalid argument `" + std::string(argument) + "` of command `" + std::string(command) + "`: expected " +
         std::string(expected);
}

std::string required_string(const CommandCall& call, std::string_view name) {
  const nlohmann::json* value = find_argument(call, name);
  if (value == nullptr || !value->is_string()) refuse(call, name, "a string");
  return value->get<std::string>();
}

bool required_bool(const CommandCall& call, std::string_view name) {
  const nlohmann::json* value = find_argument(call, name);
  if (value == nullptr || !value->is_boolean()) refuse(call, name, "a boolean");
  return value->get<bool>();
}

std::optional<std::string> nullable_string(const CommandCall& call, std::string_view name) {
  const nlohmann::json* value = find_argument(call, name);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) refuse(call, name, "a string or null");
  return value->get<std::string>();
}

std::vector<std::uint8_t> required_bytes(const CommandCall& call, std::string_view name) {
  constexpr std::string_view expected = "an array of whole numbers from 0 to 255";
  const nlohmann::json* value = find_argument(call, name);
  // The bridge hands a large byte array over as a binary value (see parse_envelope).
  if (value != nullptr && value->is_binary()) return value->get_binary();
  if (value == nullptr || !value->is_array()) refuse(call, name, expected);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value->size());
  for (const nlohmann::json& element : *value) {
    // Whole numbers only: 1.5 and "1" are refused, and so is -1 (a signed integer below zero).
    if (!element.is_number_integer()) refuse(call, name, expected);
    // Each branch reads the number in its own signedness, so 18446744073709551615 is compared as
    // that large value and does not turn into -1.
    if (element.is_number_unsigned() ? element.get<std::uint64_t>() > 255 : element.get<std::int64_t>() < 0 ||
                                                                                  element.get<std::int64_t>() > 255) {
      refuse(call, name, expected);
    }
    // The value is within 0 to 255 here, so the cast loses nothing.
    bytes.push_back(static_cast<std::uint8_t>(element.get<std::uint64_t>()));
  }
  return bytes;
}

}  // namespace tolmur

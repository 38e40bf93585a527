/*
 * Packs a second start's directory and arguments into one NUL-terminated text, unpacks it again,
 * and compares the peer's user id with the program's own.
 */
#include "main/single_instance_message.h"

namespace tolmur {

std::string encode_single_instance_message(const SecondStart& start) {
  std::string text = start.cwd;
  text += '|';
  for (std::size_t i = 0; i < start.argv.size(); ++i) {
    if (i > 0) text += '|';
    text += start.argv[i];
  }
  // The NUL is appended as a real byte of the string, so it counts in the size that is sent.
  text += '\0';
  return text;
}

std::optional<SecondStart> decode_single_instance_message(std::string_view bytes) {
  std::string_view text = bytes.substr(0, bytes.find('\0'));
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  SecondStart start;
  start.cwd = std::string(text.substr(0, bar));
  std::string_view rest = text.substr(bar + 1);
  for (;;) {
    const std::size_t next = rest.find('|');
    // The piece is added before the end test, so the last argument is kept: "/d|a||b" gives "a",
    // an empty argument and "b".
    start.argv.emplace_back(rest.substr(0, next));
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 1);
  }
  return start;
}

bool single_instance_peer_allowed(std::optional<std::uint32_t> peer_uid, std::uint32_t own_uid) {
  return peer_uid.has_value() && *peer_uid == own_uid;
}

}  // namespace tolmur

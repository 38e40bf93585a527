#pragma once
// The message a second start of the program sends to the running instance, and who may send it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolmur {

// The command line of a second start, as the running instance receives it.
struct SecondStart {
  std::string cwd;
  std::vector<std::string> argv;
  bool operator==(const SecondStart&) const = default;
};

// The running instance stops reading a peer past this many bytes and drops the message; a real command line is
// far shorter.
inline constexpr std::size_t kSingleInstanceMessageMax = std::size_t{1} << 20;

// The working directory, "|", the arguments joined by "|", then a NUL. An argument that holds "|" arrives split.
std::string encode_single_instance_message(const SecondStart& start);

// Reads the text up to the first NUL (all of it when there is none): the part before the first "|" is the working
// directory, the rest split at every "|" gives the arguments. A text without any "|" is no message of ours.
std::optional<SecondStart> decode_single_instance_message(std::string_view bytes);

// The channel accepts only peers of the user it runs as; a peer whose credentials cannot be read is refused.
bool single_instance_peer_allowed(std::optional<std::uint32_t> peer_uid, std::uint32_t own_uid);

}  // namespace tolmur

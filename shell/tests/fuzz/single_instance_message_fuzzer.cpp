// Any bytes a local peer may send: decoding never fails loudly, and a decoded message survives a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "main/single_instance_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = tolmur::decode_single_instance_message(bytes);
  if (!decoded) return 0;
  if (decoded->argv.empty()) std::abort();
  for (const auto& arg : decoded->argv) {
    if (arg.find('|') != std::string::npos || arg.find('\0') != std::string::npos) std::abort();
  }
  if (tolmur::decode_single_instance_message(tolmur::encode_single_instance_message(*decoded)) != decoded) std::abort();
  return 0;
}

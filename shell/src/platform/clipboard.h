#pragma once

#include <cstdint>
#include <span>

#include "platform/status.h"

namespace tolmur::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Puts an image on the system clipboard: width × height pixels of 4 bytes (red, green, blue,
  // alpha), rows from top to bottom. A failure carries the clipboard's message.
  virtual Status copy_image_to_clipboard(std::uint32_t width, std::uint32_t height,
                                         std::span<const std::uint8_t> rgba) = 0;
};

}  // namespace tolmur::platform

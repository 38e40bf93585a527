#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolmur {

// 8 bits per channel, 4 bytes per pixel (red, green, blue, alpha), rows from top to bottom.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

// Decodes a whole PNG file of any colour type and bit depth into 8-bit RGBA. Nothing when the bytes
// are not a complete, valid PNG image. Callers bound the size from the header before decoding.
std::optional<RgbaImage> decode_png(std::span<const std::uint8_t> png);

}  // namespace tolmur

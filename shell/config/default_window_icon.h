#pragma once

#include <cstdint>
#include <span>

namespace tolmur::config {

// The program's icon as a PNG file, compiled in. The build decodes it before embedding it, so a
// broken icon fails the build rather than leaving the program without one.
std::span<const std::uint8_t> default_window_icon_png();

}  // namespace tolmur::config

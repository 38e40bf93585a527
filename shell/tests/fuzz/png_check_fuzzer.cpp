// The image copy's checks and the PNG decoder take the page's bytes as they come.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "../native_fakes.h"
#include "main/native_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolmur::testing::FakeClipboard clipboard;
  tolmur::CommandResult result = tolmur::copy_image(clipboard, std::span(data, size), tolmur::decode_png);
  if (result.is_ok()) {
    // What reaches the clipboard is exactly the image's pixels, and no more than the limit allows.
    const tolmur::RgbaImage& image = clipboard.copied.at(0);
    if (image.rgba.size() != std::size_t{image.width} * image.height * 4) std::abort();
    if (std::uint64_t{image.width} * image.height > tolmur::kMaxImagePixels) std::abort();
  }
  return 0;
}

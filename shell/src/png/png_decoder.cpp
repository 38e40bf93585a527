/*
 * Turns PNG bytes in memory into an RGBA8 image through libspng, giving up with no value at the
 * first step that fails.
 */
#include "png/png_decoder.h"

#include <memory>

#include <spng.h>

namespace tolmur {

std::optional<RgbaImage> decode_png(std::span<const std::uint8_t> png) {
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) return std::nullopt;
  if (spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0) return std::nullopt;

  spng_ihdr header{};
  if (spng_get_ihdr(ctx.get(), &header) != 0) return std::nullopt;
  // The library computes the byte count for the requested output format, and the same format must
  // be passed to the decode call so that the buffer fits.
  std::size_t size = 0;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return std::nullopt;

  RgbaImage image{.width = header.width, .height = header.height, .rgba = std::vector<std::uint8_t>(size)};
  // SPNG_DECODE_TRNS turns a palette's or a colour key's transparency into alpha.
  if (spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
    return std::nullopt;
  }
  return image;
}

}  // namespace tolmur

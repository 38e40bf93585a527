/*
 * Checks text by decoding it one code point at a time; empty text passes.
 */
#include "main/utf8.h"

#include <cstdint>

#include <unicode/utf8.h>

namespace tolmur {

bool is_valid_utf8(std::string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT advances i itself and sets c negative for an ill-formed sequence.
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace tolmur

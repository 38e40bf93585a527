#pragma once

#include <string_view>

namespace tolmur {

// True when `text` is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool is_valid_utf8(std::string_view text);

}  // namespace tolmur

/*
 * Turns stored or received text into a theme preference, and a preference into the theme forced on
 * a window. The saved file goes through the same parser as any other text, and whatever cannot be
 * read or recognised ends as System, so callers have no error to handle.
 */
#include "main/theme_pref.h"

#include <fstream>
#include <iterator>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "main/utf8.h"

namespace tolmur {
namespace {

// Narrows the view from both ends, one code point at a time, without copying. Text made only of
// white space leaves start equal to end, so the result is empty.
std::string_view trim_unicode_space(std::string_view text) {
  if (!is_valid_utf8(text)) return text;  // not text: nothing to trim, and it matches no preference
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0, end = length;
  while (start < end) {
    int32_t next = start;
    UChar32 c;
    // The macro moves next past the character; start follows only if it was white space, so it
    // stops at the first character to keep.
    U8_NEXT(text.data(), next, length, c);
    if (!u_isUWhiteSpace(c)) break;
    start = next;
  }
  while (end > start) {
    int32_t previous = end;
    UChar32 c;
    // Steps back to the start of the preceding code point, so a multi-byte space is removed whole.
    U8_PREV(text.data(), start, previous, c);
    if (!u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

ThemePref parse_theme_pref(std::string_view text) {
  std::string_view trimmed = trim_unicode_space(text);
  if (trimmed == "light") return ThemePref::Light;
  if (trimmed == "dark") return ThemePref::Dark;
  return ThemePref::System;
}

std::optional<platform::WindowTheme> window_theme_of(ThemePref pref) {
  switch (pref) {
    case ThemePref::Light:
      return platform::WindowTheme::Light;
    case ThemePref::Dark:
      return platform::WindowTheme::Dark;
    case ThemePref::System:
      break;
  }
  return std::nullopt;
}

ThemePref read_saved_theme_pref(platform::AppPaths& paths) {
  std::optional<std::filesystem::path> dir = paths.resolve_app_config_dir();
  if (!dir) return ThemePref::System;
  std::ifstream file(*dir / kThemeFileName, std::ios::binary);
  if (!file) return ThemePref::System;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad() || !is_valid_utf8(text)) return ThemePref::System;
  // A trailing newline does no harm: "dark\n" is trimmed and read as Dark.
  return parse_theme_pref(text);
}

}  // namespace tolmur

#include "main/theme_pref.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tolmur {
namespace {

// Code points of the text with their byte offsets; nothing when it is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text, std::vector<std::size_t>* starts) {
  std::u32string out;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    if (starts) starts->push_back(static_cast<std::size_t>(i));
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) return std::nullopt;
    out.push_back(static_cast<char32_t>(c));
  }
  if (starts) starts->push_back(text.size());
  return out;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::vector<std::size_t> starts;
  std::optional<std::u32string> points = decode_utf8(text, &starts);
  if (!points) return text;  // not text: nothing to trim, and it matches no preference
  std::size_t first = 0, last = points->size();
  while (first < last && u_isUWhiteSpace(static_cast<UChar32>((*points)[first]))) ++first;
  while (last > first && u_isUWhiteSpace(static_cast<UChar32>((*points)[last - 1]))) --last;
  return text.substr(starts[first], starts[last] - starts[first]);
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
  if (file.bad() || !decode_utf8(text, nullptr)) return ThemePref::System;
  return parse_theme_pref(text);
}

}  // namespace tolmur

#pragma once

#include <optional>
#include <string_view>

#include "platform/app_paths.h"
#include "platform/window_theme.h"

namespace tolmur {

enum class ThemePref { Light, Dark, System };

// The page's theme preference as the shell keeps it: trimmed of Unicode white space, exactly "light"
// or "dark" (case matters); anything else follows the system.
ThemePref parse_theme_pref(std::string_view text);

// The theme a window is given for a preference: forced light or dark, or nothing (follow the system).
std::optional<platform::WindowTheme> window_theme_of(ThemePref pref);

// Painted under the page before it draws, and whenever it reports its theme.
inline constexpr platform::Rgba kLightBackground{0xF4, 0xF1, 0xEA, 0xFF};
inline constexpr platform::Rgba kDarkBackground{0x15, 0x14, 0x13, 0xFF};

// The file in the configuration folder that keeps the preference the page last sent.
inline constexpr std::string_view kThemeFileName = "theme";

// The saved preference: System when the folder or file is missing or unreadable, or not UTF-8.
ThemePref read_saved_theme_pref(platform::AppPaths& paths);

}  // namespace tolmur

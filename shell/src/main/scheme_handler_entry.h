#pragma once
// The user's desktop entry that makes the program the handler of its URL schemes, and the default-application
// line that points the schemes at it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolmur {

// Not the name of a launcher entry: this one is hidden from menus and must never shadow one.
inline constexpr std::string_view kSchemeHandlerDesktopId = "tolmur-handler.desktop";
// A development or test build's own entry, so it never rewrites the installed program's.
inline constexpr std::string_view kDevelopmentSchemeHandlerDesktopId = "tolmur-development-handler.desktop";

// The executable as one argument of an Exec value, with the file's string escapes already applied: quoted
// only when it holds a character the desktop entry rules reserve (space, tab, newline, `"`, `'`, `\`, `>`, `<`,
// `~`, `|`, `&`, `;`, `$`, `*`, `?`, `#`, `(`, `)`, `` ` ``), with `"`, `` ` ``, `$` and `\` escaped inside the
// quotes; `%` is doubled, and the backslashes are escaped once more for the file.
std::string desktop_exec_argument(std::string_view executable);

// The whole desktop entry: its Exec line is the executable as one argument followed by %u, and it claims
// x-scheme-handler/<scheme> for every scheme.
std::string scheme_handler_desktop_entry(std::string_view executable, std::span<const std::string> schemes);

// The mimeapps.list text with `mime=desktop_id` as the default in [Default Applications]: an existing line for that
// type is replaced, else the line closes the group, else the group is added at the end. Every other line is
// kept as it stood.
std::string mimeapps_with_default(std::string_view mimeapps, std::string_view mime, std::string_view desktop_id);

// The desktop id that [Default Applications] names first for `mime`, nothing when it names none.
std::optional<std::string> mimeapps_default(std::string_view mimeapps, std::string_view mime);

}  // namespace tolmur

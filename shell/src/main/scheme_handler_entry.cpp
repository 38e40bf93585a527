/*
 * Writes the text of a desktop entry, and edits and queries the text of a default-application
 * list. It works on strings alone, so reading and writing the files is left to the caller. The
 * editing and the querying function share the same line splitting and trimming, and both compare
 * the whole trimmed key before the equals sign, so a line written by one is found by the other.
 */
#include "main/scheme_handler_entry.h"

#include <vector>

namespace tolmur {
namespace {

// Carriage returns are trimmed too, so lines of a CRLF text still match. The result is a view into
// the argument and lives no longer than it.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A final newline adds no empty last line: "a\nb\n" and "a\nb" both give "a" and "b". The views
// point into the given text.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Adds the line after the group's last non-blank line, keeping the blank lines that separate it from the next one.
void close_group(std::vector<std::string>& lines, const std::string& line) {
  // Walks back over the trailing blank lines: with a header, one entry and a blank line, the new
  // line lands between the entry and the blank.
  auto at = lines.end();
  while (at != lines.begin() && trim(*(at - 1)).empty()) --at;
  lines.insert(at, line);
}

}  // namespace

std::string desktop_exec_argument(std::string_view executable) {
  // The quoting layer first, as the launcher undoes it last. Quotes only where a character is reserved:
  // some launchers (Debian 12's xdg-open among them) take the first word of Exec with its quotes.
  constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool quote = executable.find_first_of(reserved) != std::string_view::npos;
  std::string argument = quote ? "\"" : "";
  for (const char c : executable) {
    // The path /a b$ becomes "/a b\$" in this pass and "/a b\\$" after the next one.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    // A percent sign begins a field code in Exec, so it is doubled whether or not the argument is
    // quoted.
    if (c == '%') argument += '%';
    argument += c;
  }
  if (quote) argument += '"';
  // Then the string escapes of the key file itself.
  std::string escaped;
  // Runs over the finished argument because the backslashes added by the quoting need escaping as
  // well: one backslash in the path ends up as four.
  for (const char c : argument) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string scheme_handler_desktop_entry(std::string_view executable, std::span<const std::string> schemes) {
  std::string mime_types;
  for (const auto& scheme : schemes) mime_types += "x-scheme-handler/" + scheme + ";";
  // The %u stands outside the quoted argument, so the launcher passes the address as an argument
  // of its own.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=tolmur\n"
         "Exec=" + desktop_exec_argument(executable) + " %u\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=" + mime_types + "\n";
}

// A single pass copies the lines and makes one change. Once in_group is set it stays set, and done
// is what stops further matching, so the lines after the change are copied untouched.
std::string mimeapps_with_default(std::string_view mimeapps, std::string_view mime, std::string_view desktop_id) {
  const std::string line = std::string(mime) + "=" + std::string(desktop_id);
  std::vector<std::string> out;
  bool in_group = false, done = false;
  for (const auto raw : split_lines(mimeapps)) {
    const auto text = trim(raw);
    if (!done && text.starts_with('[')) {
      if (in_group) {  // the group ended without a line for this type
        // The next group's header is not in the output yet, so the new line still falls inside the
        // group; the header is then copied by the last statement of the loop.
        close_group(out, line);
        done = true;
      } else if (text == "[Default Applications]") {
        in_group = true;
        out.emplace_back(raw);
        continue;
      }
    }
    // A commented-out line for the type is left alone rather than replaced.
    if (in_group && !done && !text.starts_with('#')) {
      const auto equals = text.find('=');
      if (equals != std::string_view::npos && trim(text.substr(0, equals)) == mime) {
        out.push_back(line);
        done = true;
        continue;
      }
    }
    out.emplace_back(raw);
  }
  if (!done) {
    if (!in_group) {
      // A blank line separates the new group from earlier text; empty input gets none.
      if (!out.empty() && !trim(out.back()).empty()) out.emplace_back();
      out.emplace_back("[Default Applications]");
    }
    close_group(out, line);
  }
  std::string text;
  for (const auto& l : out) text += l + "\n";
  return text;
}

// The first line for the type decides, even when its value is empty; later ones are not consulted.
std::optional<std::string> mimeapps_default(std::string_view mimeapps, std::string_view mime) {
  bool in_group = false;
  for (const auto raw : split_lines(mimeapps)) {
    const auto text = trim(raw);
    if (text.starts_with('[')) {
      in_group = text == "[Default Applications]";
      continue;
    }
    if (!in_group || text.starts_with('#')) continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || trim(text.substr(0, equals)) != mime) continue;
    const auto ids = trim(text.substr(equals + 1));
    // "a.desktop;b.desktop;" gives "a.desktop", and a value without a semicolon is taken whole.
    const auto first = trim(ids.substr(0, ids.find(';')));
    if (first.empty()) return std::nullopt;
    return std::string(first);
  }
  return std::nullopt;
}

}  // namespace tolmur

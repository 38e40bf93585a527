/*
 * Reads and replaces whole files in binary mode, so line endings stay as they are. A write goes to
 * a sibling file ending in ".tmp", which is then renamed over the target.
 */
#include "main/file_text.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tolmur {

std::optional<std::string> read_text_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on text, not the bad bit on in, and so reads as an empty
  // string.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

bool write_text_file_atomically(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing brings write errors into the stream state before the check; the block then closes
    // the file ahead of the rename.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace tolmur

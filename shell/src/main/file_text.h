#pragma once
// Whole-file reads and writes for the small files the shell keeps for the user.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolmur {

// Nothing when the file is missing or cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& file);

// Creates the folder when needed and writes through a temporary file and a rename, so a crash or a full disk
// never leaves half a file in place of the old one. False on failure, and the old file is kept.
bool write_text_file_atomically(const std::filesystem::path& file, std::string_view text);

}  // namespace tolmur

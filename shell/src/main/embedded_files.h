#pragma once
// The built web client, compiled into the program and served to the web view from memory.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolmur {

struct EmbeddedFile {
  std::string_view path;       // relative to the web client's root, e.g. "index.html", "assets/app.js"
  std::string_view mime_type;  // Content-Type as served
  std::string_view brotli;     // the file's bytes, brotli-compressed at build time
};

struct EmbeddedFileTable {
  std::span<const EmbeddedFile> files;  // sorted by path
};

// The table the build generates from the web client's dist folder.
const EmbeddedFileTable& embedded_web_files();

const EmbeddedFile* find_embedded_file(const EmbeddedFileTable& table, std::string_view path);

// Maps the path of a page-scheme request ("/", "/index.html", "/conversaciones/x") to the file to
// serve. Paths without a file extension that name no file are routes of the client's router and
// get index.html, so a reload on a deep route still shows the app.
const EmbeddedFile* resolve_page_request(const EmbeddedFileTable& table, std::string_view request_path);

std::optional<std::string> decompress(const EmbeddedFile& file);

}  // namespace tolmur

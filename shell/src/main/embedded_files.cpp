/*
 * Finds the embedded file for a page request and unpacks its contents. resolve_page_request
 * decodes the path, drops leading slashes and searches the table, with index.html as the fallback
 * for client routes. The entry it returns points into the table's storage and still holds
 * compressed bytes, which decompress expands in a separate step.
 */
#include "main/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tolmur {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Request paths arrive percent-encoded; the table holds file names as written.
std::optional<std::string> percent_decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, "A", while "a%4" has i = 1 and
    // size 3 and is refused.
    if (i + 2 >= in.size()) return std::nullopt;
    int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own step passes the percent sign.
    i += 2;
  }
  return out;
}

}  // namespace

const EmbeddedFile* find_embedded_file(const EmbeddedFileTable& table, std::string_view path) {
  // The binary search relies on the table being sorted by path. It stops at the first path not
  // less than the wanted one, which may be a different file, hence the equality test.
  auto it = std::lower_bound(table.files.begin(), table.files.end(), path,
                             [](const EmbeddedFile& f, std::string_view p) { return f.path < p; });
  if (it == table.files.end() || it->path != path) return nullptr;
  return &*it;
}

const EmbeddedFile* resolve_page_request(const EmbeddedFileTable& table, std::string_view request_path) {
  auto decoded = percent_decode(request_path);
  if (!decoded) return nullptr;
  std::string_view path = *decoded;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return find_embedded_file(table, "index.html");
  if (const EmbeddedFile* file = find_embedded_file(table, path)) return file;
  std::string_view last = path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
  // A missing "conversaciones/x" gets index.html, but a missing "assets/old.js" gets nothing, so a
  // script request is not answered with HTML.
  if (last.find('.') == std::string_view::npos) return find_embedded_file(table, "index.html");
  return nullptr;
}

std::optional<std::string> decompress(const EmbeddedFile& file) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  const uint8_t* next_in = reinterpret_cast<const uint8_t*>(file.brotli.data());
  size_t avail_in = file.brotli.size();
  // This starting value only lets the loop run once. All input is supplied up front, so a request
  // for more input means truncated data and ends as a failure.
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  char buffer[65536];
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t* next_out = reinterpret_cast<uint8_t*>(buffer);
    size_t avail_out = sizeof buffer;
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // avail_out is now the unused space, so the difference is what this round wrote.
    out.append(buffer, sizeof buffer - avail_out);
  }
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

}  // namespace tolmur

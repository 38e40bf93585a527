// Build-time generator: compresses every file of the web client's dist folder with brotli and writes
// a C++ source holding the table the shell serves the page from.
//   embed_files <dist-dir> <output.cpp>
// It refuses a dist without index.html and any HTML page with an inline script, since the page's
// content security policy admits scripts from the embedded files only.
#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string mime_type_for(const std::string& path) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},       {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},  {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},               {".webmanifest", "application/manifest+json"},
      {".map", "application/json"},                {".svg", "image/svg+xml"},
      {".png", "image/png"},                       {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},                     {".gif", "image/gif"},
      {".webp", "image/webp"},                     {".ico", "image/x-icon"},
      {".avif", "image/avif"},                     {".woff", "font/woff"},
      {".woff2", "font/woff2"},                    {".ttf", "font/ttf"},
      {".otf", "font/otf"},                        {".pfb", "application/x-font-type1"},
      {".wasm", "application/wasm"},               {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},                       {".wav", "audio/wav"},
      {".m4a", "audio/mp4"},                       {".mp4", "video/mp4"},
      {".webm", "video/webm"},                     {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},                 {".bcmap", "application/octet-stream"},
  };
  std::string name = lower(path);
  for (const auto& [ext, type] : types) {
    std::string e = ext;
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return type;
  }
  return "application/octet-stream";
}

// A <script> element without a src attribute runs inline.
bool has_inline_script(const std::string& html) {
  std::string text = lower(html);
  for (size_t at = text.find("<script"); at != std::string::npos; at = text.find("<script", at + 7)) {
    char after = at + 7 < text.size() ? text[at + 7] : '>';
    if (!std::isspace(static_cast<unsigned char>(after)) && after != '>') continue;
    size_t end = text.find('>', at);
    if (end == std::string::npos) return true;
    std::string tag = text.substr(at, end - at);
    bool has_src = false;
    for (size_t s = tag.find("src"); s != std::string::npos; s = tag.find("src", s + 3)) {
      bool starts = std::isspace(static_cast<unsigned char>(tag[s - 1]));
      size_t k = s + 3;
      while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
      if (starts && k < tag.size() && tag[k] == '=') has_src = true;
    }
    if (!has_src) return true;
  }
  return false;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string compress(const std::string& data) {
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string cpp_string(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    if (i && i % 96 == 0) out += "\"\n    \"";
    unsigned char c = static_cast<unsigned char>(s[i]);
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "\"";
}

// Brotli at its best quality takes most of a build's wait; the files compress independently, so each
// core takes the next file, and the table keeps the sorted order whoever finishes first.
std::vector<std::string> compress_all(const std::vector<std::string>& contents) {
  std::vector<std::string> packed(contents.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < contents.size() && !failed; i = next++) {
      try {
        packed[i] = compress(contents[i]);
      } catch (const std::exception&) {
        failed = true;
      }
    }
  };
  std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& w : workers) w = std::thread(work);
  for (auto& w : workers) w.join();
  if (failed) throw std::runtime_error("brotli compression failed");
  return packed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_files <dist-dir> <output.cpp>\n";
    return 2;
  }
  fs::path dist = argv[1];
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dist, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) paths.push_back(fs::relative(it->path(), dist).generic_string());
  }
  if (ec) {
    std::cerr << "embed_files: cannot read " << dist << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(paths.begin(), paths.end());
  if (!std::binary_search(paths.begin(), paths.end(), "index.html")) {
    std::cerr << "embed_files: " << dist << " has no index.html; build the web client first\n";
    return 1;
  }

  std::ostringstream body;
  body << "// Generated by shell/tools/embed_files.cpp from the web client's dist folder; do not edit.\n"
       << "#include \"main/embedded_files.h\"\n\n#include <string_view>\n\nusing namespace std::string_view_literals;\n\n"
       << "namespace tolmur {\nnamespace {\n";
  std::vector<std::string> contents;
  for (const auto& path : paths) {
    contents.push_back(read_file(dist / path));
    if (mime_type_for(path).starts_with("text/html") && has_inline_script(contents.back())) {
      std::cerr << "embed_files: " << path
                << " has an inline script; the page's content security policy only runs script files\n";
      return 1;
    }
  }
  const std::vector<std::string> packed = compress_all(contents);
  for (size_t i = 0; i < paths.size(); ++i) {
    body << "constexpr std::string_view f" << i << " = " << cpp_string(packed[i]) << "sv;\n";
  }
  body << "constexpr EmbeddedFile files[] = {\n";
  for (size_t i = 0; i < paths.size(); ++i) {
    body << "    {" << cpp_string(paths[i]) << "sv, \"" << mime_type_for(paths[i]) << "\"sv, f" << i << "},\n";
  }
  body << "};\n}  // namespace\n\nconst EmbeddedFileTable& embedded_web_files() {\n"
       << "  static const EmbeddedFileTable table{files};\n  return table;\n}\n\n}  // namespace tolmur\n";

  // Written through a temporary so an interrupted run never leaves half a table behind.
  std::string out = argv[2];
  {
    std::ofstream f(out + ".tmp", std::ios::binary);
    f << body.str();
    if (!f) {
      std::cerr << "embed_files: cannot write " << out << "\n";
      return 1;
    }
  }
  fs::rename(out + ".tmp", out);
  std::cout << "embedded " << paths.size() << " files from " << dist.string() << "\n";
  return 0;
}

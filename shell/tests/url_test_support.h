#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace tolmur::test {

// Reads a JSON file of URL cases. Like a browser turning a script's string into a USVString, every
// lone surrogate escape becomes U+FFFD (the JSON reader refuses lone surrogates).
inline nlohmann::json load_url_cases(const std::string& name) {
  std::ifstream file(std::string(TOLMUR_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  auto surrogate = [&text](std::size_t i, char first, char last) {
    if (i + 6 > text.size() || text[i] != '\\' || (text[i + 1] != 'u' && text[i + 1] != 'U')) return false;
    const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
    const char n = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 3])));
    return d == 'd' && n >= first && n <= last;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out.append(text, i, 2);
      i += 2;
    } else if (surrogate(i, '8', 'b') && surrogate(i + 6, 'c', 'f')) {
      out.append(text, i, 12);
      i += 12;
    } else if (surrogate(i, '8', 'f')) {
      out += "\\uFFFD";
      i += 6;
    } else {
      out += text[i++];
    }
  }
  return nlohmann::json::parse(out);
}

}  // namespace tolmur::test

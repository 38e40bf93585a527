#include "config/glob_pattern.h"

#include <utility>

namespace tolmur::config {

GlobPattern::GlobPattern(std::string pattern) : pattern_(std::move(pattern)) {}

bool GlobPattern::matches(std::string_view text) const {
  // Greedy matching with one back-tracking point: the last "*" seen and where its match began.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string::npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern_.size() && (pattern_[p] == '?' || (pattern_[p] != '*' && pattern_[p] == text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern_.size() && pattern_[p] == '*') {
      star = p++;
      star_text = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern_.size() && pattern_[p] == '*') ++p;
  return p == pattern_.size();
}

}  // namespace tolmur::config

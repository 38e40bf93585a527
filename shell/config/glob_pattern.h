#pragma once

#include <string>
#include <string_view>

namespace tolmur::config {

// A glob over labels and URLs: "*" matches any run of characters (also "/"), "?" any one
// character, everything else itself. Checked when built, so a matcher is never malformed.
class GlobPattern {
 public:
  explicit GlobPattern(std::string pattern);

  bool matches(std::string_view text) const;
  const std::string& text() const { return pattern_; }

  friend bool operator==(const GlobPattern& a, const GlobPattern& b) { return a.pattern_ == b.pattern_; }

 private:
  std::string pattern_;
};

}  // namespace tolmur::config

// Any text as a URL, alone or against a base taken from the same input (before the first NUL).
// A parsed URL serializes to text that parses back to the same URL, and its parts are well-formed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/url.h"

namespace {

void check(const tolmur::Url& url) {
  const std::string href = url.href();
  const auto again = tolmur::parse_url(href);
  if (!again || again->href() != href) std::abort();
  // Everything the parser writes out is ASCII: non-ASCII text is always percent-encoded or, in a
  // domain, turned into Punycode.
  for (char c : href) {
    if (static_cast<unsigned char>(c) >= 0x80) std::abort();
  }
  if (url.protocol() + (url.host ? "//" : "") != href.substr(0, url.protocol().size() + (url.host ? 2 : 0))) {
    std::abort();
  }
  (void)url.origin();
  (void)url.search();
  (void)url.hash();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto nul = text.find('\0');
  if (nul == std::string_view::npos) {
    if (auto url = tolmur::parse_url(text)) check(*url);
    return 0;
  }
  const auto base = tolmur::parse_url(text.substr(0, nul));
  if (!base) return 0;
  check(*base);
  if (auto url = tolmur::parse_url(text.substr(nul + 1), &*base)) check(*url);
  return 0;
}

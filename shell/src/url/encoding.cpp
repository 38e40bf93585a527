/*
 * Supplies the byte tests, percent coding and UTF-8 repair that the URL code builds on. Escape
 * decisions come from a table computed at compile time, which needs_escape reads and
 * append_escaped turns into output. Decoding and repair are separate passes: percent_decode can
 * yield arbitrary bytes, so a caller needing valid text runs to_well_formed_utf8 on its result.
 */
#include "url/encoding.h"

#include <array>

namespace tolmur::url_detail {
namespace {

// One bit per escape set, for each ASCII byte.
constexpr std::array<unsigned char, 128> make_table() {
  std::array<unsigned char, 128> t{};
  auto add = [&t](std::string_view chars, EscapeSet from) {
    for (char c : chars) {
      // Bit s stands for the set with value s, and a character also joins the later sets. "?"
      // starts at kPath (4) and so gets bits 4 and 5, which is 0x30.
      for (int s = static_cast<int>(from); s <= static_cast<int>(EscapeSet::kUserinfo); ++s) {
        // The sets nest, except that the fragment set is not part of the query sets and the special
        // query set is not part of the path set.
        if (from == EscapeSet::kFragment && s != static_cast<int>(EscapeSet::kFragment)) continue;
        if (from == EscapeSet::kSpecialQuery && s != static_cast<int>(EscapeSet::kSpecialQuery)) continue;
        t[static_cast<unsigned char>(c)] |= static_cast<unsigned char>(1u << s);
      }
    }
  };
  // Controls belong to every set. These are the only entries with bit 0, since no call below
  // starts at kC0Control.
  for (int c = 0; c < 0x20; ++c) t[c] = 0xff;
  t[0x7f] = 0xff;
  add(" \"<>`", EscapeSet::kFragment);
  add(" \"#<>", EscapeSet::kQuery);
  add("'", EscapeSet::kSpecialQuery);
  add("?`{}", EscapeSet::kPath);
  add("/:;=@[\\]^|", EscapeSet::kUserinfo);
  return t;
}

constexpr auto kTable = make_table();

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool needs_escape(unsigned char byte, EscapeSet set) {
  // This test must precede the lookup, because the table has only 128 entries.
  if (byte >= 0x80) return true;
  return (kTable[byte] >> static_cast<int>(set)) & 1u;
}

void append_escaped(std::string& out, unsigned char byte, EscapeSet set) {
  if (!needs_escape(byte, set)) {
    out += static_cast<char>(byte);
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Both digits must lie inside the input, so a trailing "%4" is copied as it is.
    if (input[i] == '%' && i + 2 < input.size() && hex_value(input[i + 1]) >= 0 &&
        hex_value(input[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2]));
      // Decoded output is not scanned again: "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

std::string to_well_formed_utf8(std::string_view input) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(input.size());
  std::size_t i = 0;
  while (i < input.size()) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int needed = 0;
    // The narrowed bounds apply to the first continuation byte only. They exclude overlong forms
    // (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      needed = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      needed = 2;
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      needed = 3;
      if (b == 0xF0) lower = 0x90;
      if (b == 0xF4) upper = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 to FF can't start a sequence, so each is replaced
      // on its own.
      out += kReplacement;
      ++i;
      continue;
    }
    // A lead byte followed by too few continuation bytes is replaced as one unit; the byte that broke
    // the sequence is looked at again.
    std::size_t j = i + 1;
    int seen = 0;
    while (seen < needed && j < input.size()) {
      const auto cb = static_cast<unsigned char>(input[j]);
      if (cb < lower || cb > upper) break;
      lower = 0x80;
      upper = 0xBF;
      ++j;
      ++seen;
    }
    if (seen == needed) {
      out.append(input.substr(i, j - i));
    } else {
      out += kReplacement;
    }
    // j is at least i + 1, so the loop always advances. E2 82 41 gives one U+FFFD and then "A",
    // because 41 is read again as a new start.
    i = j;
  }
  return out;
}

bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
// The range test comes before the cast, so -1, which the IPv6 parser uses for the end of input,
// isn't mistaken for a character.
bool is_ascii_hex_digit(int c) { return c >= 0 && c < 128 && hex_value(static_cast<char>(c)) >= 0; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace tolmur::url_detail

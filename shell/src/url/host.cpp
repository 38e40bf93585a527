/*
 * Parses the host part of a URL and returns it in serialized form, or nothing when it is invalid.
 * A bracketed host goes to the IPv6 parser, and a host of a non-special URL is only checked and
 * escaped. Other hosts are percent-decoded, repaired to valid UTF-8 and mapped to ASCII by ICU,
 * and the mapped name then decides between IPv4 and a plain domain. Addresses are parsed to
 * numbers and written out again, so different spellings of one address end up equal.
 */
#include "url/host.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <unicode/bytestream.h>
#include <unicode/idna.h>

#include "url/encoding.h"

namespace tolmur::url_detail {
namespace {

bool is_forbidden_host_char(char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<':
    case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain_char(char c) {
  // The unsigned copy keeps bytes from 0x80 up from comparing as negative, and thus below 0x20,
  // where char is signed.
  const auto b = static_cast<unsigned char>(c);
  return is_forbidden_host_char(c) || b < 0x20 || c == '%' || b == 0x7f;
}

// Returns at least one part, so callers may use back() unchecked. "1.2." gives "1", "2" and an
// empty part.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// One part of an IPv4 address in decimal, octal ("0" prefix) or hex ("0x" prefix). Values too big
// for any address are clamped, which keeps them too big.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    // A bare "0x" leaves no digits and counts as 0, while a lone "0" stays decimal.
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : input) {
    int digit;
    if (is_ascii_digit(c)) {
      digit = c - '0';
    } else if (radix == 16 && is_ascii_hex_digit(c)) {
      digit = ascii_lower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // The cap is 2^40 - 1, above the largest limit parse_ipv4 applies (2^32), and small enough
    // that the next multiplication can't overflow 64 bits.
    if (value > 0xffffffffffull) value = 0xffffffffffull;
  }
  return value;
}

bool ends_in_number(std::string_view input) {
  auto parts = split_dots(input);
  // One trailing dot is ignored, as it is in parse_ipv4.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const auto last = parts.back();
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_ascii_digit(c);
    // Digits alone are enough, even where the number is malformed: "a.08" is bad octal, yet it
    // must reach parse_ipv4 and fail there instead of passing as a domain. The call below catches
    // hex forms such as "0x1f".
    if (all_digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xff);
    if (shift) out += '.';
  }
  return out;
}

std::optional<std::string> parse_ipv4(std::string_view input) {
  auto parts = split_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last number fills all the bytes the earlier ones leave over. "127.1" has two numbers, so
  // the limit is 2^24 and the result is 127.0.0.1. The check for at most four parts keeps this
  // shift between 8 and 32.
  const std::uint64_t limit = 1ull << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return serialize_ipv4(static_cast<std::uint32_t>(address));
}

std::string serialize_ipv6(const std::array<std::uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is written as "::".
  int compress = -1, best = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // After an earlier piece its own ":" is already written, so one more completes the "::".
      // Pieces 1,0,0,0,0,0,0,2 give "[1::2]".
      out += i == 0 ? "::" : ":";
      // The loop's own increment skips the last zero of the run.
      i += best - 1;
      continue;
    }
    std::string piece;
    // Digits are taken from the low end and put in front, which leaves no leading zeros; the empty
    // test still writes "0" for a zero piece.
    for (unsigned v = address[i]; v || piece.empty(); v >>= 4) piece.insert(piece.begin(), kHex[v & 0xf]);
    out += piece;
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// Pieces are filled from the left, and compress remembers the index just after a "::". Once the
// input is used up, the pieces behind that mark are moved to the right end.
std::optional<std::string> parse_ipv6(std::string_view input) {
  std::array<std::uint16_t, 8> address{};
  int piece = 0;
  int compress = -1;
  std::size_t p = 0;
  // Reading past the end yields -1, so the lookahead below needs no bounds checks of its own.
  auto at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : -1; };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    // The "::" takes up one piece, which stays zero.
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      if (compress != -1) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    int length = 0;
    while (length < 4 && is_ascii_hex_digit(at(p))) {
      const char c = ascii_lower(static_cast<char>(at(p)));
      value = value * 16 + (is_ascii_digit(c) ? c - '0' : c - 'a' + 10);
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      // The digits were read as hex; step back to read them again as the first decimal number.
      p -= length;
      // A dotted IPv4 tail fills two pieces, so it can start at piece 6 at the latest.
      if (piece > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (!is_ascii_digit(at(p))) return std::nullopt;
        while (is_ascii_digit(at(p))) {
          const int number = at(p) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            // A leading zero is refused: "0" is fine, "01" is not.
            return std::nullopt;
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two decimal numbers share a piece: 192 and 168 give 192 * 256 + 168, or 0xc0a8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon can't end the address. In "1::" the first colon is consumed here, and the
      // second reaches the "::" branch on the next round.
      if (at(p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  if (compress != -1) {
    // For "1::2" the 2 sits at index 2, with compress 2 and piece 3. One swap moves it to index 7
    // and leaves zeros between.
    int swaps = piece - compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return serialize_ipv6(address);
}

// The input isn't percent-decoded, and "%" isn't forbidden, so existing escapes survive unchanged.
// Forbidden characters such as tab are refused before the escaping loop could hide them. An empty
// host succeeds as an empty string.
std::optional<std::string> parse_opaque_host(std::string_view input) {
  for (char c : input) {
    if (is_forbidden_host_char(c)) return std::nullopt;
  }
  std::string out;
  for (char c : input) append_escaped(out, static_cast<unsigned char>(c), EscapeSet::kC0Control);
  return out;
}

// Null only when ICU's data cannot be loaded; then no domain parses.
const icu::IDNA* uts46() {
  // Built on the first call and kept until the program ends; callers borrow the pointer.
  static const std::unique_ptr<icu::IDNA> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Nontransitional processing with the bidi and joiner checks, without the STD3 rules; hyphen and
    // length checks are not asked for, so their errors are ignored below.
    std::unique_ptr<icu::IDNA> idna(icu::IDNA::createUTS46Instance(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, status));
    return U_SUCCESS(status) ? std::move(idna) : nullptr;
  }();
  return instance.get();
}

constexpr std::uint32_t kIgnoredIdnaErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                             UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                             UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::optional<std::string> domain_to_ascii(const std::string& domain) {
  const icu::IDNA* idna = uts46();
  if (!idna) return std::nullopt;
  std::string result;
  icu::StringByteSink<std::string> sink(&result);
  icu::IDNAInfo info;
  UErrorCode status = U_ZERO_ERROR;
  idna->nameToASCII_UTF8(icu::StringPiece(domain.data(), static_cast<int32_t>(domain.size())), sink, info,
                           status);
  // ICU reports a failed call in status but an invalid name in info, so both have to be checked.
  if (U_FAILURE(status) || (info.getErrors() & ~kIgnoredIdnaErrors) != 0) return std::nullopt;
  if (result.empty()) return std::nullopt;
  // The check runs on the mapped name, since mapping can produce forbidden ASCII: a fullwidth
  // percent sign becomes "%".
  for (char c : result) {
    if (is_forbidden_domain_char(c)) return std::nullopt;
  }
  return result;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input, bool is_special) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) return std::nullopt;
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (!is_special) return parse_opaque_host(input);
  // Decoding comes before mapping, so "%65xample.com" and "example.com" give the same host.
  const std::string domain = to_well_formed_utf8(percent_decode(input));
  auto ascii = domain_to_ascii(domain);
  if (!ascii) return std::nullopt;
  if (ends_in_number(*ascii)) return parse_ipv4(*ascii);
  return ascii;
}

}  // namespace tolmur::url_detail

#pragma once

#include <string>
#include <string_view>

// Byte-level helpers of the URL parser. The parser works on UTF-8 bytes: every decision it takes is
// about ASCII characters, and every byte of a non-ASCII character is escaped by every escape set.
namespace tolmur::url_detail {

enum class EscapeSet {
  kC0Control,     // controls and everything above "~"
  kFragment,      // + space " < > `
  kQuery,         // + space " # < >
  kSpecialQuery,  // query + '
  kPath,          // query + ? ` { }
  kUserinfo,      // path + / : ; = @ [ \ ] ^ |
};

bool needs_escape(unsigned char byte, EscapeSet set);

// Appends `byte`, as "%XX" (upper-case hex) when `set` holds it.
void append_escaped(std::string& out, unsigned char byte, EscapeSet set);

// Decodes every "%XX" with two hex digits; any other "%" stays as it is.
std::string percent_decode(std::string_view input);

// Replaces every ill-formed UTF-8 sequence by U+FFFD, the way the Encoding Standard's decoder does.
std::string to_well_formed_utf8(std::string_view input);

bool is_ascii_alpha(int c);
bool is_ascii_digit(int c);
bool is_ascii_hex_digit(int c);
char ascii_lower(char c);

}  // namespace tolmur::url_detail

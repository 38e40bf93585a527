/*
 * Turns URL text into a Url and a Url back into text. parse_url cleans the input and hands it to a
 * one-shot Parser, whose run() feeds step() one byte at a time and then the end marker, unless a
 * step fails first. The states share the cursor p_, the token buffer_ and the Url being filled; a
 * state that meets a byte meant for its successor moves p_ back by one, so that the loop presents
 * it again. Components are stored in serialized form, so the Url methods only have to join them.
 */
#include "url/url.h"

#include <cstddef>

#include "url/encoding.h"
#include "url/host.h"

namespace tolmur {
namespace {

using url_detail::append_escaped;
using url_detail::ascii_lower;
using url_detail::EscapeSet;
using url_detail::is_ascii_alpha;
using url_detail::is_ascii_digit;

// Outside the 0 to 255 that at() returns for a byte, so no input byte, not even NUL or 0xFF, can
// pass for the end.
constexpr int kEof = -1;

struct SpecialScheme {
  std::string_view name;
  int default_port;  // -1: none
};

constexpr SpecialScheme kSpecialSchemes[] = {
    {"ftp", 21}, {"file", -1}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443},
};

// Compares case-sensitively, so the scheme must already be lower case, as the scheme state leaves
// it. The pointer refers to the static table and stays valid.
const SpecialScheme* find_special(std::string_view scheme) {
  for (const auto& s : kSpecialSchemes) {
    if (s.name == scheme) return &s;
  }
  return nullptr;
}

// "C:" passes either way, "C|" only with normalized_only false. Stored segments are tested with
// true because the path state has already rewritten a leading "C|".
bool is_windows_drive_letter(std::string_view s, bool normalized_only) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || (!normalized_only && s[1] == '|'));
}

bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2), false)) return false;
  if (s.size() == 2) return true;
  const char c = s[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

bool is_single_dot(std::string_view s) { return s == "." || iequals(s, "%2e"); }

bool is_double_dot(std::string_view s) {
  return s == ".." || iequals(s, ".%2e") || iequals(s, "%2e.") || iequals(s, "%2e%2e");
}

// Without the cast, a signed char would make bytes from 0x80 up negative, and UTF-8 text at either
// end would be trimmed like control characters.
bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

// The basic URL parser without a state override, walking UTF-8 bytes (see encoding.h for why that
// is enough).
class Parser {
 public:
  Parser(std::string input, const Url* base) : in_(std::move(input)), base_(base) {}

  std::optional<Url> run() {
    State state = State::kSchemeStart;
    for (p_ = 0;; ++p_) {
      if (!step(state)) return std::nullopt;
      // Signed comparison, because p_ can be -1 here after a step back from the first byte; as an
      // unsigned value that would look like the end.
      if (p_ >= static_cast<std::ptrdiff_t>(in_.size())) break;
    }
    return std::move(url_);
  }

 private:
  int at(std::ptrdiff_t i) const {
    return i >= 0 && i < static_cast<std::ptrdiff_t>(in_.size()) ? static_cast<unsigned char>(in_[i]) : kEof;
  }
  std::string_view remaining() const {
    const auto next = static_cast<std::size_t>(p_ + 1);
    return next < in_.size() ? std::string_view(in_).substr(next) : std::string_view();
  }
  std::string_view rest_from_pointer() const {
    return p_ >= 0 && static_cast<std::size_t>(p_) < in_.size() ? std::string_view(in_).substr(p_)
                                                                 : std::string_view();
  }
  bool special() const { return find_special(url_.scheme) != nullptr; }
  bool ends_segment(int c) const { return c == kEof || c == '/' || (special() && c == '\\'); }
  bool ends_authority(int c) const { return ends_segment(c) || c == '?' || c == '#'; }

  void shorten_path() {
    auto& path = url_.path;
    if (url_.scheme == "file" && path.size() == 1 && is_windows_drive_letter(path[0], true)) return;
    if (!path.empty()) path.pop_back();
  }

  // "?" opens the query and "#" the fragment; true when `c` was one of them.
  bool open_query_or_fragment(int c, State& state) {
    if (c == '?') {
      url_.query.emplace();
      state = State::kQuery;
      return true;
    }
    if (c == '#') {
      url_.fragment.emplace();
      state = State::kFragment;
      return true;
    }
    return false;
  }

  // Called only from the relative states, which are entered only with a base, so base_ isn't
  // tested for null.
  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  // Runs one step of the state machine on the byte at p_; false on failure.
  bool step(State& state) {
    const int c = at(p_);
    switch (state) {
      case State::kSchemeStart:
        if (is_ascii_alpha(c)) {
          buffer_ += ascii_lower(static_cast<char>(c));
          state = State::kScheme;
        } else {
          state = State::kNoScheme;
          --p_;
        }
        return true;

      case State::kScheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer_ += ascii_lower(static_cast<char>(c));
        } else if (c == ':') {
          url_.scheme = std::move(buffer_);
          buffer_.clear();
          if (url_.scheme == "file") {
            state = State::kFile;
          } else if (special() && base_ && base_->scheme == url_.scheme) {
            state = State::kSpecialRelativeOrAuthority;
          } else if (special()) {
            state = State::kSpecialAuthoritySlashes;
          } else if (remaining().starts_with('/')) {
            state = State::kPathOrAuthority;
            ++p_;
          } else {
            url_.opaque_path.emplace();
            state = State::kOpaquePath;
          }
        } else {
          buffer_.clear();
          state = State::kNoScheme;
          // Not a scheme after all, as in "a/b": the loop's increment brings p_ to 0 and the whole
          // input is read again as a relative reference.
          p_ = -1;
        }
        return true;

      case State::kNoScheme:
        // Without a base a relative reference fails, empty input included. A base with an opaque
        // path takes only a fragment: "#f" against "mailto:x" gives "mailto:x#f".
        if (!base_ || (base_->has_opaque_path() && c != '#')) return false;
        if (base_->has_opaque_path()) {
          url_.scheme = base_->scheme;
          url_.opaque_path = base_->opaque_path;
          url_.query = base_->query;
          url_.fragment.emplace();
          state = State::kFragment;
        } else {
          state = base_->scheme != "file" ? State::kRelative : State::kFile;
          --p_;
        }
        return true;

      case State::kSpecialRelativeOrAuthority:
        if (c == '/' && remaining().starts_with('/')) {
          state = State::kSpecialAuthorityIgnoreSlashes;
          ++p_;
        } else {
          state = State::kRelative;
          --p_;
        }
        return true;

      case State::kPathOrAuthority:
        if (c == '/') {
          state = State::kAuthority;
        } else {
          state = State::kPath;
          --p_;
        }
        return true;

      case State::kRelative:
        // Must come first, since special() below depends on it.
        url_.scheme = base_->scheme;
        if (c == '/' || (special() && c == '\\')) {
          state = State::kRelativeSlash;
        } else {
          copy_authority_from_base();
          // Empty input and "#f" keep the base's path and query, "?q" keeps the path, and anything
          // else replaces the last segment: "c" against "/a/b" gives "/a/c".
          url_.path = base_->path;
          url_.query = base_->query;
          if (!open_query_or_fragment(c, state) && c != kEof) {
            url_.query.reset();
            shorten_path();
            state = State::kPath;
            --p_;
          }
        }
        return true;

      case State::kRelativeSlash:
        if (special() && (c == '/' || c == '\\')) {
          state = State::kSpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::kAuthority;
        } else {
          copy_authority_from_base();
          state = State::kPath;
          --p_;
        }
        return true;

      case State::kSpecialAuthoritySlashes:
        state = State::kSpecialAuthorityIgnoreSlashes;
        if (c == '/' && remaining().starts_with('/')) {
          ++p_;
        } else {
          --p_;
        }
        return true;

      case State::kSpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::kAuthority;
          --p_;
        }
        return true;

      case State::kAuthority:
        if (c == '@') {
          // Only the last "@" ends the credentials; an earlier one is part of them and goes back
          // in as %40, so "a@b@h" has the user name "a%40b" and the host "h".
          if (at_sign_seen_) buffer_.insert(0, "%40");
          at_sign_seen_ = true;
          for (char b : buffer_) {
            // The first colon divides name from password; later ones are password text. The flag
            // is a member because the credentials can arrive in several pieces, one for each "@".
            if (b == ':' && !password_token_seen_) {
              password_token_seen_ = true;
              continue;
            }
            auto& target = password_token_seen_ ? url_.password : url_.username;
            append_escaped(target, static_cast<unsigned char>(b), EscapeSet::kUserinfo);
          }
          buffer_.clear();
        } else if (ends_authority(c)) {
          if (at_sign_seen_ && buffer_.empty()) return false;
          p_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
          buffer_.clear();
          state = State::kHost;
        } else {
          buffer_ += static_cast<char>(c);
        }
        return true;

      case State::kHost:
        if (c == ':' && !inside_brackets_) {
          if (buffer_.empty()) return false;
          if (!take_host()) return false;
          state = State::kPort;
        } else if (ends_authority(c)) {
          --p_;
          if (special() && buffer_.empty()) return false;
          if (!take_host()) return false;
          state = State::kPathStart;
        } else {
          if (c == '[') inside_brackets_ = true;
          if (c == ']') inside_brackets_ = false;
          buffer_ += static_cast<char>(c);
        }
        return true;

      case State::kPort:
        if (is_ascii_digit(c)) {
          buffer_ += static_cast<char>(c);
        } else if (ends_authority(c)) {
          if (!buffer_.empty()) {
            long port = 0;
            for (char d : buffer_) {
              port = port * 10 + (d - '0');
              // Tested after each digit, so a long run of digits can't overflow: port is at most
              // 65535 before it is multiplied. "00080" gives 80, "65536" fails.
              if (port > 65535) return false;
            }
            const auto* scheme = find_special(url_.scheme);
            if (scheme && scheme->default_port == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<std::uint16_t>(port);
            }
            buffer_.clear();
          }
          state = State::kPathStart;
          --p_;
        } else {
          return false;
        }
        return true;

      case State::kFile:
        url_.scheme = "file";
        url_.host.emplace();
        if (c == '/' || c == '\\') {
          state = State::kFileSlash;
        } else if (base_ && base_->scheme == "file") {
          url_.host = base_->host;
          url_.path = base_->path;
          url_.query = base_->query;
          if (!open_query_or_fragment(c, state) && c != kEof) {
            url_.query.reset();
            if (!starts_with_windows_drive_letter(rest_from_pointer())) {
              shorten_path();
            } else {
              url_.path.clear();
            }
            state = State::kPath;
            --p_;
          }
        } else {
          state = State::kPath;
          --p_;
        }
        return true;

      case State::kFileSlash:
        if (c == '/' || c == '\\') {
          state = State::kFileHost;
        } else {
          if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            if (!starts_with_windows_drive_letter(rest_from_pointer()) && !base_->path.empty() &&
                is_windows_drive_letter(base_->path[0], true)) {
              url_.path.push_back(base_->path[0]);
            }
          }
          state = State::kPath;
          --p_;
        }
        return true;

      case State::kFileHost:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p_;
          if (is_windows_drive_letter(buffer_, false)) {
            // The buffer is kept: it becomes the path's first segment.
            state = State::kPath;
          } else if (buffer_.empty()) {
            url_.host.emplace();
            state = State::kPathStart;
          } else {
            auto host = url_detail::parse_host(buffer_, true);
            if (!host) return false;
            if (*host == "localhost") host->clear();
            url_.host = std::move(host);
            buffer_.clear();
            state = State::kPathStart;
          }
        } else {
          buffer_ += static_cast<char>(c);
        }
        return true;

      case State::kPathStart:
        if (special()) {
          state = State::kPath;
          if (c != '/' && c != '\\') --p_;
        } else if (!open_query_or_fragment(c, state) && c != kEof) {
          state = State::kPath;
          if (c != '/') --p_;
        }
        return true;

      case State::kPath:
        if (ends_segment(c) || c == '?' || c == '#') {
          const bool slash = c == '/' || (special() && c == '\\');
          if (is_double_dot(buffer_)) {
            shorten_path();
            // A closing ".." or "." leaves an empty segment, so the path ends in a slash:
            // "/a/b/.." becomes "/a/".
            if (!slash) url_.path.emplace_back();
          } else if (is_single_dot(buffer_)) {
            if (!slash) url_.path.emplace_back();
          } else {
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_, false)) {
              buffer_[1] = ':';
            }
            url_.path.push_back(buffer_);
          }
          buffer_.clear();
          open_query_or_fragment(c, state);
        } else {
          append_escaped(buffer_, static_cast<unsigned char>(c), EscapeSet::kPath);
        }
        return true;

      case State::kOpaquePath:
        if (!open_query_or_fragment(c, state) && c != kEof) {
          append_escaped(*url_.opaque_path, static_cast<unsigned char>(c), EscapeSet::kC0Control);
        }
        return true;

      case State::kQuery:
        if (c == '#') {
          url_.fragment.emplace();
          state = State::kFragment;
        } else if (c != kEof) {
          append_escaped(*url_.query, static_cast<unsigned char>(c),
                         special() ? EscapeSet::kSpecialQuery : EscapeSet::kQuery);
        }
        return true;

      case State::kFragment:
        if (c != kEof) append_escaped(*url_.fragment, static_cast<unsigned char>(c), EscapeSet::kFragment);
        return true;
    }
    return false;
  }

  bool take_host() {
    auto host = url_detail::parse_host(buffer_, special());
    if (!host) return false;
    url_.host = std::move(host);
    buffer_.clear();
    return true;
  }

  std::string in_;
  const Url* base_;
  Url url_;
  // Text of the token being read. It is empty when a state starts collecting, except when the file
  // host state passes a drive letter on to the path state.
  std::string buffer_;
  std::ptrdiff_t p_ = 0;
  // None of these flags is reset, so a Parser is good for one input only.
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
};

std::string prepare_input(std::string_view input) {
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return url_detail::to_well_formed_utf8(out);
}

}  // namespace

bool Url::is_special() const { return find_special(scheme) != nullptr; }

std::string Url::href() const {
  std::string out = protocol();
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ':' + password;
      out += '@';
    }
    out += host_with_port();
  } else if (!has_opaque_path() && path.size() > 1 && path[0].empty()) {
    // Keeps a path that begins with an empty segment from reading as an authority.
    out += "/.";
  }
  out += pathname();
  if (query) out += '?' + *query;
  if (fragment) out += '#' + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    const auto inner = parse_url(pathname());
    if (inner && (inner->scheme == "http" || inner->scheme == "https")) return inner->origin();
    return "null";
  }
  // Opaque origins are the text "null", so two equal results don't mean the same origin.
  if (!is_special() || scheme == "file") return "null";
  return protocol() + "//" + host_with_port();
}

std::string Url::protocol() const { return scheme + ':'; }

std::string Url::host_with_port() const {
  if (!host) return {};
  return port ? *host + ':' + std::to_string(*port) : *host;
}

std::string Url::hostname() const { return host.value_or(std::string()); }

std::string Url::port_text() const { return port ? std::to_string(*port) : std::string(); }

std::string Url::pathname() const {
  if (opaque_path) return *opaque_path;
  std::string out;
  // The slash goes before each segment, so no segments give "" while one empty segment gives "/".
  for (const auto& segment : path) out += '/' + segment;
  return out;
}

std::string Url::search() const { return query && !query->empty() ? '?' + *query : std::string(); }

std::string Url::hash() const { return fragment && !fragment->empty() ? '#' + *fragment : std::string(); }

std::optional<Url> parse_url(std::string_view input, const Url* base) {
  return Parser(prepare_input(input), base).run();
}

}  // namespace tolmur

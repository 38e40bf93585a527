/*
 * Turns links into app paths for the page, whether they come from the deep-link facility or from a
 * later start of the program. second_instance_callback records a matching link and emits it as a
 * JSON array, the form deep_link_listener reads. The listener parses the whole payload before
 * handle_deep_links stores and announces each path, so a bad entry leaves the pending path
 * untouched.
 */
#include "main/deep_link.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "main/show_main_window.h"

namespace tolmur {
namespace {

constexpr std::string_view kDeepLinkScheme = "tolmur";

bool is_app_path_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '%';
}

// Accepts exactly one flat array of strings and stops at the first other token, so a hostile
// payload costs no more than reading up to it.
class StringArrayReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<std::string> strings;

  bool start_array(std::size_t) override {
    // The flag is still set inside the outer array, so [["a"]] is refused at its second bracket.
    if (in_array_) return false;
    in_array_ = true;
    return true;
  }
  bool end_array() override { return in_array_; }
  bool string(string_t& value) override {
    // A bare "a" outside an array is valid JSON but no list of links.
    if (!in_array_) return false;
    strings.push_back(std::move(value));
    return true;
  }
  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t) override { return false; }
  bool number_unsigned(number_unsigned_t) override { return false; }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return false; }
  bool key(string_t&) override { return false; }
  bool end_object() override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool in_array_ = false;
};

}  // namespace

std::optional<std::string> deep_link_to_app_path(const Url& url) {
  if (url.scheme != kDeepLinkScheme) return std::nullopt;
  // Host "auth" with pathname "/callback" gives "/auth/callback", which becomes "/auth/sso" below;
  // a query "code=1" then makes it "/auth/sso?code=1". A missing host with pathname "/x" gives
  // "//x", which is refused because a browser reads a leading "//" as the start of a host.
  std::string path = "/" + url.host.value_or("") + url.pathname();
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/";
  // Single sign-on comes back from the system browser through this address.
  if (path == "/auth/callback") path = "/auth/sso";
  if (path.starts_with("//")) return std::nullopt;
  if (!std::all_of(path.begin(), path.end(), is_app_path_char)) return std::nullopt;
  if (url.query) path += "?" + *url.query;
  return path;
}

void handle_deep_links(platform::App& app, PendingPath& pending, const std::vector<Url>& urls) {
  for (const Url& url : urls) {
    auto path = deep_link_to_app_path(url);
    if (!path) continue;
    pending.replace(*path);
    // Before the page exists nobody hears this; the page then finds the path in `pending`.
    app.emit(kNavigateEvent, *path);
  }
  show_main_window(app);
}

std::optional<std::vector<Url>> parse_deep_link_payload(std::string_view payload) {
  StringArrayReader reader;
  // False covers both malformed JSON and a token the reader refused. Text after the closing
  // bracket also fails the parse.
  if (!nlohmann::json::sax_parse(payload.begin(), payload.end(), &reader)) return std::nullopt;
  std::vector<Url> urls;
  urls.reserve(reader.strings.size());
  for (const auto& text : reader.strings) {
    auto url = parse_url(text);
    if (!url) return std::nullopt;
    urls.push_back(std::move(*url));
  }
  // An empty array yields an empty list, not nullopt, so the listener still brings the window
  // forward.
  return urls;
}

void deep_link_listener(platform::App& app, PendingPath& pending, std::string_view payload) {
  if (auto urls = parse_deep_link_payload(payload)) handle_deep_links(app, pending, *urls);
}

void second_instance_callback(platform::App& app, const std::vector<std::string>& argv,
                              const std::string& /*cwd*/) {
  platform::DeepLinks* links = app.deep_links();
  const std::vector<std::string>* schemes = links ? links->schemes() : nullptr;
  // The first entry is the program itself, so a link is taken only when it is the sole argument.
  if (schemes && argv.size() == 2) {
    auto url = parse_url(argv[1]);
    if (url && std::find(schemes->begin(), schemes->end(), url->scheme) != schemes->end()) {
      // The text is taken before the next line moves the URL away.
      const std::string href = url->href();
      links->set_current_links({std::move(*url)});
      app.emit(platform::kDeepLinkNewUrlEvent, nlohmann::json::array({href}));
    }
  }
  show_main_window(app);
}

}  // namespace tolmur

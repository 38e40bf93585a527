#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/pending_path.h"
#include "platform/app.h"
#include "url/url.h"

namespace tolmur {

// The page's event that carries a new app path (payload: the path as a JSON string).
inline constexpr std::string_view kNavigateEvent = "tolmur:navigate";

// The app path (a route of the web client) of a `tolmur://host/path` link: "/" + host + path without
// trailing "/", "/" when nothing is left, "/auth/callback" read as "/auth/sso", then the query as
// the parser wrote it. Nothing for other schemes, for a path that begins with "//" and for a path
// holding anything but ASCII letters, digits and "/-_.~%".
std::optional<std::string> deep_link_to_app_path(const Url& url);

// For each link with an app path, in order: keeps the path in `pending` and tells the page. Then,
// always once, brings the main window to the front.
void handle_deep_links(platform::App& app, PendingPath& pending, const std::vector<Url>& urls);

// The links of a deep-link payload: a JSON array of strings that all parse as URLs, white space
// allowed around and between its tokens. Nothing for any other text.
std::optional<std::vector<Url>> parse_deep_link_payload(std::string_view payload);

// The native listener of the deep-link facility's new-url event. A payload that does not read as a
// whole is dropped without any effect, not even on the window.
void deep_link_listener(platform::App& app, PendingPath& pending, std::string_view payload);

// The command line of a later start of the program, forwarded by the single-instance facility. The
// program's name and one link of a configured scheme is a deep link, which goes out as the
// facility's new-url event; every later start brings the main window to the front. The working
// directory is not used: a link is absolute, nothing on the command line resolves against it.
void second_instance_callback(platform::App& app, const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace tolmur

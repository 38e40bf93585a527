// Any text as the payload of the deep-link facility's event, and as the link of a second start:
// nothing crashes, and whatever reaches the page or waits for it is a well-formed app path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../fake_app.h"
#include "main/deep_link.h"

namespace {

bool is_app_path(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.starts_with("//")) return false;
  const auto query = path.find('?');
  for (std::size_t i = 0; i < path.size() && i < query; ++i) {
    const char c = path[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("/-_.~%").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

void check(tolmur::test::FakeApp& app, tolmur::PendingPath& pending) {
  for (const auto& entry : app.log) {
    static constexpr std::string_view kNavigate = "emit tolmur:navigate ";
    if (!entry.starts_with(kNavigate)) continue;
    const auto payload = nlohmann::json::parse(entry.substr(kNavigate.size()));
    if (!payload.is_string() || !is_app_path(payload.get<std::string>())) std::abort();
  }
  if (auto path = pending.take(); path && !is_app_path(*path)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    tolmur::test::FakeApp app;
    tolmur::PendingPath pending;
    tolmur::deep_link_listener(app, pending, text);
    check(app, pending);
  }
  {
    tolmur::test::FakeApp app;
    tolmur::PendingPath pending;
    app.listen(std::string(tolmur::platform::kDeepLinkNewUrlEvent),
               [&](std::string_view payload) { tolmur::deep_link_listener(app, pending, payload); });
    tolmur::second_instance_callback(app, {"tolmur", std::string(text)}, "/");
    check(app, pending);
  }
  return 0;
}

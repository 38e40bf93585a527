// Any text the page could post reaches the bridge: it must answer every one with a JSON answer and
// never crash, whatever the envelope, the key, the command or its arguments hold.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../bridge_answer.h"
#include "../native_fakes.h"
#include "main/bridge.h"
#include "main/envelope_parser.h"
#include "main/native_commands.h"

namespace {

// The key the seed corpus uses, so the fuzzer reaches past the key check from the start.
constexpr std::string_view kKey = "fuzz-key";

// The document with every binary value turned back into an array of numbers.
nlohmann::json as_plain(nlohmann::json value) {
  if (value.is_binary()) {
    nlohmann::json array = nlohmann::json::array();
    for (std::uint8_t b : value.get_binary()) array.push_back(b);
    return array;
  }
  if (value.is_structured()) {
    for (auto& element : value) element = as_plain(element);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolmur;
  static const config::CommandAuthority authority(config::build_permission_manifests(),
                                                  config::compiled_main_window_permissions());
  testing::FakeAppPaths paths;  // no folder: set_theme writes nothing
  testing::FakeWindow window;
  testing::FakeCredentialStore store;
  testing::FakeClipboard clipboard;
  PendingPath pending;
  pending.replace("/c/abc");
  NativeCommandPorts ports{paths, [&] { return &window; }, store, clipboard, pending};
  Bridge bridge(std::string(kKey), authority, [&](const CommandCall& call) { return app_invoke_handler(ports, call); });
  add_app_info_handlers(bridge, config::PackageInfo{"tolmur", {0, 3, 20, "", ""}, "", "", "tolmur-desktop"});
  bridge.set_plugin_handler("plugin:opener|open_url", [](const CommandCall&, const Caller&) { return CommandResult::ok(); });

  std::string_view message(reinterpret_cast<const char*>(data), size);

  // The envelope parser reads exactly what the JSON library reads, only holding args.png apart.
  std::optional<nlohmann::json> envelope = parse_envelope(message);
  nlohmann::json reference = nlohmann::json::parse(message, nullptr, false);
  if (envelope.has_value() == reference.is_discarded()) std::abort();
  if (envelope && as_plain(*envelope) != reference) std::abort();

  std::string answer = testing::answer_now(bridge, message, "tolmur-app://localhost/index.html", "main");
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) std::abort();
  return 0;
}

/*
 * Takes a page's JSON message through a chain of checks to a command and turns the outcome into
 * JSON text for the reply. dispatch checks the envelope, route picks the native or plugin handler,
 * and answer serialises what comes back. The handler map is filled through set_plugin_handler and
 * only read during dispatch, so a handler has to be registered before the first call that needs
 * it.
 */
#include "main/bridge.h"

#include <sys/random.h>

#include <cerrno>
#include <array>
#include <stdexcept>
#include <utility>

#include "main/envelope_parser.h"
#include "main/web_view_policy.h"

namespace tolmur {
namespace {

// Has to stay equal to kOpenerCommand in bridge_script.h, or the click rule there and the address
// check in route would cover different commands.
constexpr std::string_view kOpenUrl = "plugin:opener|open_url";

std::string answer(const CommandResult& result) {
  nlohmann::json body = result.is_ok() ? nlohmann::json{{"ok", true}, {"value", result.value()}}
                                       : nlohmann::json{{"ok", false}, {"error", result.error()}};
  // Texts may come from the page or the system; replace what is not UTF-8 rather than fail.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Compares in time independent of where the texts differ, so the key cannot be guessed piecewise.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // OR keeps every difference: 'a' ^ 'c' is 0x02, and equal characters after it cannot clear that
  // bit.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

// The authority is kept by reference and must outlive the bridge.
Bridge::Bridge(std::string key, const config::CommandAuthority& authority, NativeHandler native)
    : key_(std::move(key)), authority_(authority), native_(std::move(native)) {}

void Bridge::set_plugin_handler(std::string command_key, PluginHandler handler) {
  plugins_.insert_or_assign(std::move(command_key), std::move(handler));
}

void Bridge::dispatch(std::string_view message, std::string_view page_uri, std::string_view window_label,
                      BridgeReply reply) const {
  std::optional<nlohmann::json> parsed = parse_envelope(message);
  if (!parsed || !parsed->is_object()) return reply(answer(CommandResult::fail("unreadable call")));
  const nlohmann::json& envelope = *parsed;

  auto key = envelope.find("key");
  // The type is tested before get_ref, which throws on a mismatch, and no try block covers this
  // part.
  if (key == envelope.end() || !key->is_string() || !same_key(key->get_ref<const std::string&>(), key_)) {
    return reply(answer(CommandResult::fail("call without the shell's key")));
  }
  if (!is_embedded_page(page_uri)) {
    return reply(answer(CommandResult::fail("calls are accepted only from the shell's own pages")));
  }

  auto cmd = envelope.find("cmd");
  if (cmd == envelope.end() || !cmd->is_string()) return reply(answer(CommandResult::fail("unreadable call")));
  // The command name and the arguments point into `parsed`, so a command that answers later must
  // copy what it needs before dispatch returns.
  const std::string& command = cmd->get_ref<const std::string&>();

  static const nlohmann::json no_args = nlohmann::json::object();
  auto args = envelope.find("args");
  const nlohmann::json& arguments = (args == envelope.end() || args->is_null()) ? no_args : *args;
  if (!arguments.is_object()) {
    return reply(answer(CommandResult::fail("invalid arguments of command `" + command + "`: expected an object")));
  }

  CommandCall call{command, arguments};
  // CommandResult has no default constructor, so the variant needs a starting value; route
  // replaces it or throws.
  CommandOutcome outcome = CommandResult::ok();
  try {
    outcome = route(call, Caller{page_uri, window_label});
  } catch (const InvalidArgument& invalid) {
    // Caught ahead of its base std::exception because its text already names the command.
    return reply(answer(CommandResult::fail(invalid.what())));
  } catch (const std::exception& error) {
    // A handler's own fault still answers the page: the call returns into the web view's C code,
    // which no exception may cross.
    return reply(answer(CommandResult::fail(std::string(call.command) + " failed: " + error.what())));
  }
  if (auto* now = std::get_if<CommandResult>(&outcome)) return reply(answer(*now));
  std::get<AnswerLater>(outcome)([reply = std::move(reply)](CommandResult result) { reply(answer(result)); });
}

CommandOutcome Bridge::route(const CommandCall& call, const Caller& caller) const {
  // Native commands end here, so the authority is not asked about them, and a native name wins
  // over a plugin handler with the same key.
  if (std::optional<CommandOutcome> native = native_(call)) return std::move(*native);

  // Only embedded pages get this far, so every call here is from a local page.
  if (!authority_.allows(call.command, caller.window_label, true)) {
    return CommandResult::fail(std::string(call.command) + " is not allowed");
  }
  if (call.command == kOpenUrl && !authority_.opener_allows_url(required_string(call, "url"))) {
    return CommandResult::fail("the address is outside the opener's allowed patterns");
  }
  auto handler = plugins_.find(call.command);
  if (handler == plugins_.end()) return CommandResult::fail(std::string(call.command) + " is not available on this platform");
  return handler->second(call, caller);
}

std::string make_invoke_key() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked: after 20 of 32, the next turn asks for 12 at
    // offset 20.
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::runtime_error("no random source for the invoke key");
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    // High half first: byte 0xa3 becomes "a3".
    key += hex[b >> 4];
    key += hex[b & 0xf];
  }
  return key;
}

// The lambdas hold copies of both texts, so `package` need not outlive this call.
void add_app_info_handlers(Bridge& bridge, const config::PackageInfo& package) {
  bridge.set_plugin_handler("plugin:app|version",
                            [version = package.version_text()](const CommandCall&, const Caller&) {
                              return CommandResult::ok(version);
                            });
  bridge.set_plugin_handler("plugin:app|name", [name = package.name](const CommandCall&, const Caller&) {
    return CommandResult::ok(name);
  });
}

}  // namespace tolmur

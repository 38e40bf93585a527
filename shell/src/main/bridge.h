#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config/command_authority.h"
#include "config/generated_context.h"
#include "main/command_args.h"
#include "main/command_result.h"

namespace tolmur {

// Who makes a call: the address of the calling page and the label of its window.
struct Caller {
  std::string_view page_uri;
  std::string_view window_label;
};

// Runs one allowed plugin command ("plugin:<name>|<command>"). It may throw InvalidArgument.
using PluginHandler = std::function<CommandResult(const CommandCall& call, const Caller& caller)>;

// The shell's own commands: answers the call (now or later), or nothing when `call.command` is not
// one of them. It may throw InvalidArgument.
using NativeHandler = std::function<std::optional<CommandOutcome>(const CommandCall& call)>;

// Takes the JSON text that answers one message.
using BridgeReply = std::function<void(std::string answer)>;

// The one road from the page to the shell. The page posts {"key", "cmd", "args"} as JSON text; the
// answer is {"ok":true,"value":V} or {"ok":false,"error":"text"}. Checks, in order: the envelope
// parses, the key matches, the calling page is one of the embedded pages; then a native command runs,
// or a plugin command goes through the command authority, the opener's scope (open_url) and its
// handler. A granted plugin command without a handler answers that it is not available here.
class Bridge {
 public:
  Bridge(std::string key, const config::CommandAuthority& authority, NativeHandler native);

  // The per-run key the page must send with every call.
  const std::string& key() const { return key_; }

  // Gives a plugin command key its handler; a later call for the same key replaces it.
  void set_plugin_handler(std::string command_key, PluginHandler handler);

  // Answers one message from the page (the raw JSON text) as JSON text through `reply`, once: at
  // once, or when a command that waits on the system is done. A handler that throws is answered with
  // its failure; nothing escapes to the caller.
  void dispatch(std::string_view message, std::string_view page_uri, std::string_view window_label,
                BridgeReply reply) const;

 private:
  CommandOutcome route(const CommandCall& call, const Caller& caller) const;

  std::string key_;
  const config::CommandAuthority& authority_;
  NativeHandler native_;
  std::map<std::string, PluginHandler, std::less<>> plugins_;
};

// A fresh random key for one run: 32 bytes from the system's random source, as 64 hex digits.
std::string make_invoke_key();

// The handlers of `plugin:app|version` and `plugin:app|name`, answered from the package info.
void add_app_info_handlers(Bridge& bridge, const config::PackageInfo& package);

}  // namespace tolmur

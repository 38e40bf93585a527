#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "main/command_args.h"
#include "main/command_result.h"
#include "main/pending_path.h"
#include "platform/app_paths.h"
#include "platform/clipboard.h"
#include "platform/secret_store.h"
#include "platform/window_theme.h"
#include "png/png_decoder.h"

namespace tolmur {

// The refresh token's credential: the application identifier as service, a fixed user.
inline constexpr std::string_view kCredentialService = "com.tolmur.desktop";
inline constexpr std::string_view kCredentialUser = "refresh-token";

// Image copy limits, the same the page applies before it sends.
inline constexpr std::size_t kMaxPngBytes = 25'165'824;   // 24 MiB
inline constexpr std::uint64_t kMaxImagePixels = 20'000'000;

using PngDecoder = std::function<std::optional<RgbaImage>(std::span<const std::uint8_t>)>;

// What the five native commands work on. The main window is looked up at each call: it may not
// exist yet (or any more).
struct NativeCommandPorts {
  platform::AppPaths& paths;
  std::function<platform::ThemedWindow*()> main_window;
  platform::CredentialStore& credentials;
  platform::Clipboard& clipboard;
  PendingPath& pending_path;
  PngDecoder decode = decode_png;
};

// Saves `pref` as the theme file, then gives the main window its theme and the background of `dark`.
CommandResult set_theme(const NativeCommandPorts& ports, const std::string& pref, bool dark);
// The path the last deep link left, emptied in the same step.
CommandResult take_pending_path(PendingPath& pending_path);
// Answers the stored refresh token, or null on any failure.
void secret_get(platform::CredentialStore& store, Answer answer);
// Stores a non-empty token; deletes it for null or "". Answers null, or the store's failure text.
void secret_set(platform::CredentialStore& store, const std::optional<std::string>& value, Answer answer);
// Checks the PNG's size and header before decoding it, then puts its pixels on the clipboard.
CommandResult copy_image(platform::Clipboard& clipboard, std::span<const std::uint8_t> png, const PngDecoder& decode);

// Answers the five native commands (the credential store's two later); nothing for any other name.
// Throws InvalidArgument for a missing or mistyped argument before the command runs.
std::optional<CommandOutcome> app_invoke_handler(const NativeCommandPorts& ports, const CommandCall& call);

}  // namespace tolmur

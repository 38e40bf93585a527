/*
 * Carries out the page's native commands on the ports it is given. app_invoke_handler picks the
 * command by name and reads its arguments first. Theme, pending path and image copy give their
 * result at once, while the credential commands return a function that starts the store's work and
 * answers through a callback.
 */
#include "main/native_commands.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <variant>

#include "main/theme_pref.h"
#include "main/utf8.h"

namespace tolmur {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {137, 80, 78, 71, 13, 10, 26, 10};
// 8 signature bytes, 4 of length, 4 of chunk name, then 4 each for width and height make 24.
constexpr std::size_t kPngHeaderEnd = 24;  // signature, IHDR length and name, width, height

std::uint32_t big_endian_32(std::span<const std::uint8_t> bytes) {
  // Each byte is widened before its shift, so a high top byte does not land in the sign bit of an
  // int. The bytes 0, 0, 4, 0 give 1024.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The product of two 32-bit sizes fits in 64 bits; in 32 bits, 65536 by 65536 would wrap to 0 and
// pass. 5000 by 4000 is exactly the limit and is allowed, 5000 by 4001 is not.
bool too_many_pixels(std::uint64_t width, std::uint64_t height) { return width * height > kMaxImagePixels; }

void write_theme_file(platform::AppPaths& paths, const std::string& pref) {
  std::optional<std::filesystem::path> dir = paths.resolve_app_config_dir();
  if (!dir) return;
  // Saving is best effort: if the folder cannot be made or the file opened, nothing is written and
  // set_theme still goes on to the window.
  std::error_code ignored;
  std::filesystem::create_directories(*dir, ignored);
  std::ofstream file(*dir / kThemeFileName, std::ios::binary | std::ios::trunc);
  file << pref;
}

}  // namespace

CommandResult set_theme(const NativeCommandPorts& ports, const std::string& pref, bool dark) {
  // Saved first, so the preference holds at the next start even while no window exists.
  write_theme_file(ports.paths, pref);

  // An unset lookup function and a lookup that finds no window are treated alike: the command
  // succeeds with the preference step alone.
  platform::ThemedWindow* window = ports.main_window ? ports.main_window() : nullptr;
  if (window == nullptr) return CommandResult::ok();

  platform::Status themed = window->set_window_theme(window_theme_of(parse_theme_pref(pref)));
  if (!themed.ok()) return CommandResult::fail(themed.message());

  // The colour follows what the page shows, not the preference.
  const platform::Rgba colour = dark ? kDarkBackground : kLightBackground;
  // The web view is recoloured only after the window accepted the colour, and neither result
  // changes the answer.
  if (window->set_window_background(colour).ok()) window->set_webview_background(colour);
  return CommandResult::ok();
}

CommandResult take_pending_path(PendingPath& pending_path) {
  std::optional<std::string> path = pending_path.take();
  return path ? CommandResult::ok(std::move(*path)) : CommandResult::ok();
}

void secret_get(platform::CredentialStore& store, Answer answer) {
  // The callback owns answer, so it can run after secret_get has returned.
  store.read(kCredentialService, kCredentialUser, [answer = std::move(answer)](platform::CredentialStore::ReadResult read) {
    // A null pointer here means the read gave another alternative than an optional string; that,
    // an empty optional and invalid UTF-8 all answer without a value.
    auto* secret = std::get_if<std::optional<std::string>>(&read);
    // A secret that is not text is no token the page could use.
    if (secret == nullptr || !*secret || !is_valid_utf8(**secret)) return answer(CommandResult::ok());
    answer(CommandResult::ok(std::move(**secret)));
  });
}

void secret_set(platform::CredentialStore& store, const std::optional<std::string>& value, Answer answer) {
  auto done = [answer = std::move(answer)](const platform::Status& status) {
    answer(status.ok() ? CommandResult::ok() : CommandResult::fail(status.message()));
  };
  // Only one branch runs, so done is moved once. An absent value and an empty string both lead to
  // removal.
  if (value && !value->empty()) {
    store.write(kCredentialService, kCredentialUser, *value, std::move(done));
  } else {
    store.remove(kCredentialService, kCredentialUser, std::move(done));
  }
}

CommandResult copy_image(platform::Clipboard& clipboard, std::span<const std::uint8_t> png, const PngDecoder& decode) {
  if (png.size() > kMaxPngBytes) return CommandResult::fail("Image too large");
  // The length test comes first, so the signature comparison and the header reads below stay
  // inside the data.
  if (png.size() < kPngHeaderEnd || !std::equal(kPngSignature.begin(), kPngSignature.end(), png.begin())) {
    return CommandResult::fail("Invalid PNG");
  }
  // The header's own size, before any decoding: width at bytes 16-19, height at 20-23.
  if (too_many_pixels(big_endian_32(png.subspan(16, 4)), big_endian_32(png.subspan(20, 4)))) {
    return CommandResult::fail("Image too large");
  }
  std::optional<RgbaImage> image = decode(png);
  if (!image) return CommandResult::fail("Invalid image");
  // Checked again on the decoder's own result, because these are the dimensions passed to the
  // clipboard.
  if (too_many_pixels(image->width, image->height)) return CommandResult::fail("Image too large");

  platform::Status copied = clipboard.copy_image_to_clipboard(image->width, image->height, image->rgba);
  return copied.ok() ? CommandResult::ok() : CommandResult::fail(copied.message());
}

std::optional<CommandOutcome> app_invoke_handler(const NativeCommandPorts& ports, const CommandCall& call) {
  if (call.command == "set_theme") {
    // Both arguments are read before set_theme runs, so a bad "dark" throws before the theme file
    // is touched.
    std::string pref = required_string(call, "pref");
    bool dark = required_bool(call, "dark");
    return set_theme(ports, pref, dark);
  }
  if (call.command == "take_pending_path") return take_pending_path(ports.pending_path);
  if (call.command == "secret_get") {
    // The store is captured by reference and must outlive the returned function.
    return AnswerLater([&store = ports.credentials](Answer answer) { secret_get(store, std::move(answer)); });
  }
  if (call.command == "secret_set") {
    // The value is read while the function is being built, so a mistyped argument throws here and
    // not when the deferred work starts.
    return AnswerLater([&store = ports.credentials, value = nullable_string(call, "value")](Answer answer) {
      secret_set(store, value, std::move(answer));
    });
  }
  if (call.command == "copy_image") return copy_image(ports.clipboard, required_bytes(call, "png"), ports.decode);
  return std::nullopt;
}

}  // namespace tolmur

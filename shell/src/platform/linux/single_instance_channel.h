#pragma once
// The local socket behind the single-instance guard: where it lives, who may connect, and how a later start
// delivers its message. Plain POSIX, so the rules are tested without a display.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolmur::gtk {

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user that no one else may
// enter, else a folder of our own in the user's cache folder made with mode 0700 (never in a shared folder such
// as /tmp, where another user could make it first). Nothing when neither is private (someone else owns it, or it
// is open to others): the channel is never put where another user could reach it.
std::optional<std::filesystem::path> private_runtime_dir(uid_t uid);

// A folder that exists, is not a symbolic link, belongs to `uid` and grants nothing to group or others.
bool is_private_dir(const std::filesystem::path& dir, uid_t uid);

struct ChannelPaths {
  std::filesystem::path socket;
  std::filesystem::path lock;
};
ChannelPaths channel_paths(const std::filesystem::path& runtime_dir, std::string_view app_id);

// A file descriptor that closes itself.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  int release();
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes the instance lock without waiting: held for as long as the returned descriptor stays open. Nothing when
// another process holds it; `error` is set when the lock file itself cannot be opened.
std::optional<Fd> try_instance_lock(const std::filesystem::path& lock, std::string* error);

// A non-blocking listening socket at `path`, replacing a stale one. Only the lock holder may call this.
std::optional<Fd> listen_channel(const std::filesystem::path& path, std::string* error);

// Accepts one pending peer. The descriptor is handed out only for a peer of `own_uid` (SO_PEERCRED); any other
// is closed at once. Nothing when no peer was pending or it was refused.
std::optional<Fd> accept_peer(int listener, uid_t own_uid);

// The uid of the process at the other end of a connected UNIX socket.
std::optional<uid_t> peer_uid(int socket);

struct Delivery {
  enum class Outcome {
    Delivered,     // written; a listener slow to confirm still counts
    NotListening,  // nothing accepts connections at the path (yet, or any more)
    Failed,        // `problem` says why
  };
  Outcome outcome = Outcome::Failed;
  std::string problem;
};

// Delivers `message` to the running instance: connects once, checks that the listener runs as `own_uid`, writes
// the message, then waits up to `patience` for the listener to close the connection after reading it.
Delivery deliver_message(const std::filesystem::path& path, std::string_view message, uid_t own_uid,
                         std::chrono::milliseconds patience);

}  // namespace tolmur::gtk

/*
 * Implements both ends of a handover between two starts of one app over a UNIX socket. One end
 * takes a file lock and, while it holds it, listens and accepts connections; the other connects,
 * sends its message and waits for the connection to close. Each end checks the peer's uid before
 * it sends or hands out anything. The lock, not the socket file, decides who may listen, so
 * try_instance_lock has to succeed before listen_channel unlinks the path. Descriptors travel as
 * Fd, so an early return closes what was opened.
 */
#include "platform/linux/single_instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tolmur::gtk {
namespace {

std::string errno_text(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The terminating NUL must fit too: with Linux's 108-byte sun_path, a path of 107 bytes is
  // accepted and one of 108 is refused rather than cut short.
  if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache; nothing without an absolute home.
std::optional<std::filesystem::path> user_cache_dir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::filesystem::path(cache);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / ".cache";
}

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and then keep its dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

int Fd::release() {
  const int fd = fd_;
  // With -1 stored, the destructor leaves the descriptor alone: closing it is now the caller's
  // job.
  fd_ = -1;
  return fd;
}

bool is_private_dir(const std::filesystem::path& dir, uid_t uid) {
  struct stat info {};
  // lstat does not follow a final symbolic link, so a link to a private folder fails the S_ISDIR
  // test below. Mode 0700 passes; 0750 fails, because its group bits survive the mask.
  if (::lstat(dir.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<std::filesystem::path> private_runtime_dir(uid_t uid) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && is_private_dir(runtime, uid)) return std::filesystem::path(runtime);
  const auto cache = user_cache_dir();
  if (!cache) return std::nullopt;
  // Only the user can make folders in their own cache folder: no one else can have made this one first.
  std::error_code ignored;
  std::filesystem::create_directories(*cache, ignored);
  const std::filesystem::path own = *cache / "tolmur-runtime";
  // A folder left by an earlier run is fine here, since the check below judges its owner and mode
  // whoever made it.
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!is_private_dir(own, uid)) return std::nullopt;
  return own;
}

ChannelPaths channel_paths(const std::filesystem::path& runtime_dir, std::string_view app_id) {
  const std::string base(app_id);
  return {runtime_dir / (base + "-si.sock"), runtime_dir / (base + "-si.lock")};
}

std::optional<Fd> try_instance_lock(const std::filesystem::path& lock, std::string* error) {
  Fd fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    *error = errno_text("cannot open " + lock.string());
    return std::nullopt;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    // A lock held elsewhere leaves `error` untouched. The guard relies on that: an empty error
    // means try to deliver, a filled one means give up.
    if (errno != EWOULDBLOCK) *error = errno_text("cannot lock " + lock.string());
    return std::nullopt;
  }
  return fd;
}

std::optional<Fd> listen_channel(const std::filesystem::path& path, std::string* error) {
  const auto address = socket_address(path);
  if (!address) {
    *error = "socket path too long: " + path.string();
    return std::nullopt;
  }
  // Non-blocking, so that a loop over accept_peer ends once the queue is empty instead of hanging
  // the main loop.
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) {
    *error = errno_text("socket");
    return std::nullopt;
  }
  ::unlink(path.c_str());  // left behind by a run that ended without clean-up; the lock says it is not in use
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      ::listen(fd.get(), 16) != 0) {
    *error = errno_text("cannot listen on " + path.string());
    return std::nullopt;
  }
  return fd;
}

std::optional<uid_t> peer_uid(int socket) {
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials))
    return std::nullopt;
  return credentials.uid;
}

std::optional<Fd> accept_peer(int listener, uid_t own_uid) {
  Fd peer(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!peer) return std::nullopt;
  const auto uid = peer_uid(peer.get());
  // Returning here destroys `peer`, which closes the refused connection. A caller's accept loop
  // also stops, and connections still queued keep the listener readable for the next round.
  if (!uid || *uid != own_uid) return std::nullopt;
  return peer;
}

Delivery deliver_message(const std::filesystem::path& path, std::string_view message, uid_t own_uid,
                         std::chrono::milliseconds patience) {
  using Outcome = Delivery::Outcome;
  const auto address = socket_address(path);
  if (!address) return {Outcome::Failed, "socket path too long: " + path.string()};
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return {Outcome::Failed, errno_text("socket")};
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
    // No socket file, or a file nobody listens on: the lock's holder may still be starting or
    // already ending, so the guard may try again after this outcome.
    if (errno == ENOENT || errno == ECONNREFUSED) return {Outcome::NotListening, errno_text("connect")};
    return {Outcome::Failed, errno_text("cannot reach the running instance")};
  }
  const auto uid = peer_uid(fd.get());
  if (!uid || *uid != own_uid) return {Outcome::Failed, "the running instance belongs to another user"};
  while (!message.empty()) {
    // MSG_NOSIGNAL turns a vanished reader into an EPIPE error instead of a SIGPIPE that would end
    // the process. A send may take only part: if 4096 of 10000 bytes go out, the loop continues
    // with the other 5904.
    const ssize_t written = ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return {Outcome::Failed, errno_text("cannot send to the running instance")};
    }
    message.remove_prefix(static_cast<std::size_t>(written));
  }
  ::shutdown(fd.get(), SHUT_WR);
  // Wait for the close that says the message was read; its data, if any, is not ours to keep.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Worked out anew in each round, so interruptions and incoming data do not extend the wait:
    // with 1500 ms of patience, 400 ms already spent leave 1100.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{fd.get(), POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char sink[64];
    const ssize_t got = ::recv(fd.get(), sink, sizeof(sink), 0);
    // Data is discarded and the wait goes on; a closed connection or a real error ends it. From
    // here on each way out reports Delivered, because the whole message has been sent.
    if (got <= 0 && !(got < 0 && errno == EINTR)) break;
  }
  return {Outcome::Delivered, {}};
}

}  // namespace tolmur::gtk

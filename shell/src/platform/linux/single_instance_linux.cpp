// The single-instance guard on a local socket, watched from the GLib main loop so that the callback runs on the
// main thread between other events.
#include <glib-unix.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <thread>

#include "platform/linux/single_instance_channel.h"
#include "platform/single_instance.h"

namespace tolmur::platform {
namespace {

using gtk::Fd;

// A later start gives up on the running instance after this long.
constexpr std::chrono::milliseconds kDeliveryPatience{1500};

class LinuxSingleInstance final : public SingleInstance {
 public:
  LinuxSingleInstance(Fd lock, Fd listener, std::filesystem::path socket, SecondInstanceCallback callback)
      : lock_(std::move(lock)), listener_(std::move(listener)), socket_(std::move(socket)),
        callback_(std::move(callback)), uid_(::getuid()) {
    watch_ = g_unix_fd_add(listener_.get(), G_IO_IN, &LinuxSingleInstance::on_listener, this);
  }

  ~LinuxSingleInstance() override {
    for (auto& peer : peers_) g_source_remove(peer.watch);
    g_source_remove(watch_);
    ::unlink(socket_.c_str());
  }

 private:
  struct Peer {
    LinuxSingleInstance* owner;
    Fd fd;
    std::string bytes;
    guint watch = 0;
  };

  static gboolean on_listener(gint, GIOCondition, gpointer self) {
    static_cast<LinuxSingleInstance*>(self)->accept_all();
    return G_SOURCE_CONTINUE;
  }

  void accept_all() {
    while (auto fd = gtk::accept_peer(listener_.get(), uid_)) {
      auto& peer = peers_.emplace_back(Peer{this, std::move(*fd), {}, 0});
      peer.watch = g_unix_fd_add(peer.fd.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                 &LinuxSingleInstance::on_peer, &peer);
    }
  }

  static gboolean on_peer(gint, GIOCondition, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    return peer->owner->read_peer(*peer) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  // False once the peer is done with: its message was taken or dropped, and the connection is closed.
  bool read_peer(Peer& peer) {
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::read(peer.fd.get(), chunk, sizeof(chunk));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (got > 0) {
        peer.bytes.append(chunk, static_cast<std::size_t>(got));
        if (peer.bytes.size() > kSingleInstanceMessageMax) break;
        if (peer.bytes.find('\0') == std::string::npos) continue;
      }
      // The NUL, the end of the stream or an error ends the message.
      std::optional<SecondStart> start;
      if (got >= 0) start = decode_single_instance_message(peer.bytes);
      forget(peer);
      if (start) callback_(std::move(start->argv), std::move(start->cwd));
      return false;
    }
    forget(peer);
    return false;
  }

  void forget(Peer& peer) {
    peers_.remove_if([&](const Peer& p) { return &p == &peer; });
  }

  Fd lock_;
  Fd listener_;
  std::filesystem::path socket_;
  SecondInstanceCallback callback_;
  uid_t uid_;
  guint watch_ = 0;
  std::list<Peer> peers_;  // stable addresses: each watch holds a pointer to its peer
};

}  // namespace

SingleInstanceStart single_instance_guard(std::string_view app_id, const SecondStart& self,
                                          SecondInstanceCallback callback) {
  using Role = SingleInstanceStart::Role;
  const uid_t uid = ::getuid();
  const auto runtime = gtk::private_runtime_dir(uid);
  if (!runtime) return {Role::Alone, nullptr, "no private runtime folder for the single-instance channel"};
  const auto paths = gtk::channel_paths(*runtime, app_id);
  const std::string message = encode_single_instance_message(self);
  // The lock's holder may be starting (not listening yet) or ending (no longer listening): keep asking both until
  // one of them answers.
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryPatience;
  for (;;) {
    std::string error;
    if (auto lock = gtk::try_instance_lock(paths.lock, &error)) {
      auto listener = gtk::listen_channel(paths.socket, &error);
      if (!listener) return {Role::Alone, nullptr, error};
      return {Role::First,
              std::make_unique<LinuxSingleInstance>(std::move(*lock), std::move(*listener), paths.socket,
                                                    std::move(callback)),
              {}};
    }
    if (!error.empty()) return {Role::Alone, nullptr, error};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const auto delivery = gtk::deliver_message(paths.socket, message, uid, std::max(left, std::chrono::milliseconds(100)));
    switch (delivery.outcome) {
      case gtk::Delivery::Outcome::Delivered: return {Role::HandedOver, nullptr, {}};
      case gtk::Delivery::Outcome::Failed: return {Role::Unreachable, nullptr, delivery.problem};
      case gtk::Delivery::Outcome::NotListening: break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return {Role::Unreachable, nullptr, delivery.problem};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tolmur::platform

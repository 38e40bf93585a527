/*
 * Exercises the single-instance mechanism on Linux from its parts up to the whole: the private
 * folder, the lock, the socket channel with its check of the peer's user, and finally
 * `single_instance_guard`. The fixture points XDG_RUNTIME_DIR at a fresh private folder, so locks
 * and sockets never meet those of a running application. A first instance receives messages
 * through the default main context, so a test must iterate that context while a second start runs
 * on another thread.
 */
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/linux/single_instance_channel.h"
#include "platform/single_instance.h"

namespace tolmur {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SingleInstanceLinux : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("si-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::chmod(dir_.c_str(), 0700);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // below.
    saved_runtime_ = old ? std::optional<std::string>(old) : std::nullopt;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    saved_cache_ = cache ? std::optional<std::string>(cache) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset before is unset again rather than left empty, since the two can
    // mean different things to later code.
    if (saved_runtime_) ::setenv("XDG_RUNTIME_DIR", saved_runtime_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    if (saved_cache_) ::setenv("XDG_CACHE_HOME", saved_cache_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir_);
  }

  // Runs the default main context until `done` holds or two seconds pass.
  static bool iterate_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // The iteration does not block, so the deadline is looked at on every turn; the short sleep
    // keeps the loop from spinning.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      g_main_context_iteration(nullptr, FALSE);
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more, so a condition that came true as the time ran out still counts.
    return done();
  }

  fs::path dir_;
  std::optional<std::string> saved_runtime_;
  std::optional<std::string> saved_cache_;
};

TEST_F(SingleInstanceLinux, OnlyAFolderOfOursClosedToOthersIsPrivate) {
  const uid_t uid = ::getuid();
  EXPECT_TRUE(gtk::is_private_dir(dir_, uid));
  // The same folder fails as soon as another owner is expected.
  EXPECT_FALSE(gtk::is_private_dir(dir_, uid + 1));
  const auto open = dir_ / "open";
  fs::create_directory(open);
  ::chmod(open.c_str(), 0750);
  // Access for the group alone, as in mode 0750, is enough to refuse a folder.
  EXPECT_FALSE(gtk::is_private_dir(open, uid));
  fs::create_directory_symlink(dir_, dir_ / "link");
  // The link leads to a folder that passed above, so it is the link itself that is refused.
  EXPECT_FALSE(gtk::is_private_dir(dir_ / "link", uid));
  EXPECT_FALSE(gtk::is_private_dir(dir_ / "missing", uid));
}

TEST_F(SingleInstanceLinux, TheChannelLivesInThePrivateRuntimeFolder) {
  const uid_t uid = ::getuid();
  EXPECT_EQ(gtk::private_runtime_dir(uid), dir_);
  // A runtime folder open to others is not used, nor is a missing one; our own folder in the user's cache
  // folder, made private, is.
  const auto cache = dir_ / "home-cache";
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ::chmod(dir_.c_str(), 0755);
  // The cache folder did not exist before; this call creates it with the private folder inside.
  EXPECT_EQ(gtk::private_runtime_dir(uid), cache / "tolmur-runtime");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(gtk::private_runtime_dir(uid), cache / "tolmur-runtime");
  EXPECT_TRUE(gtk::is_private_dir(cache / "tolmur-runtime", uid));
  // One someone else could enter is never taken.
  ::chmod((cache / "tolmur-runtime").c_str(), 0777);
  // A folder already open to others is not tightened and reused; with no other candidate left, the
  // answer is nullopt.
  EXPECT_EQ(gtk::private_runtime_dir(uid), std::nullopt);
  ::chmod(dir_.c_str(), 0700);
  const auto paths = gtk::channel_paths(dir_, "com.tolmur.desktop");
  EXPECT_EQ(paths.socket, dir_ / "com.tolmur.desktop-si.sock");
  EXPECT_EQ(paths.socket.parent_path(), dir_);
}

TEST_F(SingleInstanceLinux, TheLockHasOneHolder) {
  std::string error;
  auto first = gtk::try_instance_lock(dir_ / "x.lock", &error);
  ASSERT_TRUE(first.has_value()) << error;
  // The lock excludes a second attempt even from the same process, which is what lets these tests
  // play both sides.
  EXPECT_FALSE(gtk::try_instance_lock(dir_ / "x.lock", &error).has_value());
  // An empty error tells a lock that is merely held from one that could not be tried.
  EXPECT_EQ(error, "");
  first.reset();
  EXPECT_TRUE(gtk::try_instance_lock(dir_ / "x.lock", &error).has_value());
}

TEST_F(SingleInstanceLinux, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  // A folder the other user may enter, unlike the real runtime folder: here only the peer check stands guard.
  const auto shared = dir_ / "shared";
  fs::create_directory(shared);
  ::chmod(dir_.c_str(), 0711);
  ::chmod(shared.c_str(), 0777);
  std::string error;
  auto listener = gtk::listen_channel(shared / "s.sock", &error);
  ASSERT_TRUE(listener.has_value()) << error;
  ::chmod((shared / "s.sock").c_str(), 0777);

  // The listener exists before the fork, so the child can connect without waiting for the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs none of the test program's cleanup. The codes 3, 4
  // and 5 name the step that failed: changing user, connecting, or being refused.
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    // Connect by hand: the real sender would stop at the listener's foreign uid before writing.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (shared / "s.sock").c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ::_exit(4);
    // The listener belongs to root while 65534 is expected, so delivery must fail. This attempt
    // still connects, which gives the parent its second peer.
    const bool refused_listener =
        gtk::deliver_message(shared / "s.sock", "x", 65534, 200ms).outcome == gtk::Delivery::Outcome::Failed;
    (void)::send(fd, "/|prog|tolmur://x/y", 19, MSG_NOSIGNAL);
    char byte;
    // Closed unread: the end of the stream, or a reset when our bytes were still waiting on the other side.
    const bool closed = ::read(fd, &byte, 1) <= 0;
    ::_exit(refused_listener && closed ? 0 : 5);
  }
  // Two connections are due, the one made by hand and the one from `deliver_message`. Each wait
  // ends after two seconds, so a child that fails early cannot hang the test.
  pollfd wait{listener->get(), POLLIN, 0};
  int accepted = 0, refused = 0;
  while (accepted + refused < 2 && ::poll(&wait, 1, 2000) > 0) {
    // Only user 0 is admitted here, and both connections come from 65534.
    if (gtk::accept_peer(listener->get(), 0)) ++accepted;
    else ++refused;
  }
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(refused, 2);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal fails here as well, since WIFEXITED is then false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

TEST_F(SingleInstanceLinux, APeerOfTheSameUserIsAccepted) {
  std::string error;
  auto listener = gtk::listen_channel(dir_ / "s.sock", &error);
  ASSERT_TRUE(listener.has_value()) << error;
  gtk::Delivery sent;
  // Sending runs on its own thread because this one has to accept and read the message meanwhile.
  std::thread sender([&] { sent = gtk::deliver_message(dir_ / "s.sock", "hello", ::getuid(), 2s); });
  pollfd wait{listener->get(), POLLIN, 0};
  ASSERT_GT(::poll(&wait, 1, 2000), 0);
  auto peer = gtk::accept_peer(listener->get(), ::getuid());
  ASSERT_TRUE(peer.has_value());
  std::string got;
  char chunk[16];
  // The message ends where the stream ends: "hello" fits in one chunk of 16 bytes, and a later
  // read of 0 bytes stops the loop.
  for (;;) {
    pollfd readable{peer->get(), POLLIN, 0};
    ::poll(&readable, 1, 2000);
    const ssize_t n = ::read(peer->get(), chunk, sizeof(chunk));
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
  // Closing our end before the join means the sender cannot be left waiting on an open connection.
  // `sent` is read only after the join, when the thread has finished writing it.
  peer.reset();
  sender.join();
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(sent.outcome, gtk::Delivery::Outcome::Delivered) << sent.problem;
  // A socket that does not exist is told apart from a delivery that failed.
  EXPECT_EQ(gtk::deliver_message(dir_ / "gone.sock", "hello", ::getuid(), 2s).outcome,
            gtk::Delivery::Outcome::NotListening);
}

TEST_F(SingleInstanceLinux, ASecondStartHandsItsCommandLineToTheFirst) {
  std::vector<std::pair<std::vector<std::string>, std::string>> received;
  auto first = platform::single_instance_guard("com.tolmur.test", {"/a", {"tolmur"}}, [&](auto argv, auto cwd) {
    received.emplace_back(std::move(argv), std::move(cwd));
  });
  ASSERT_EQ(first.role, platform::SingleInstanceStart::Role::First) << first.problem;
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "com.tolmur.test-si.sock").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));

  // A peer that speaks nonsense is dropped without a call, and costs the next start nothing.
  std::thread([&] { (void)gtk::deliver_message(dir_ / "com.tolmur.test-si.sock", "no bar", ::getuid(), 100ms); }).join();

  platform::SingleInstanceStart second;
  // The second start runs on another thread because this one must iterate the main context for the
  // first instance to take the message.
  std::thread later([&] {
    second = platform::single_instance_guard("com.tolmur.test", {"/home/ana", {"tolmur", "tolmur://c/abc"}},
                                             [](auto, auto) { ADD_FAILURE() << "a second start runs no callback"; });
  });
  EXPECT_TRUE(iterate_until([&] { return !received.empty(); }));
  later.join();
  EXPECT_EQ(second.role, platform::SingleInstanceStart::Role::HandedOver) << second.problem;
  // Exactly one call: the malformed message sent before has not reached the callback.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].first, (std::vector<std::string>{"tolmur", "tolmur://c/abc"}));
  EXPECT_EQ(received[0].second, "/home/ana");

  // Once the first instance lets go, the next start becomes the first.
  first.guard.reset();
  // Letting go of the guard also removes the socket file, so a later start does not find a dead
  // one.
  EXPECT_FALSE(fs::exists(dir_ / "com.tolmur.test-si.sock"));
  auto next = platform::single_instance_guard("com.tolmur.test", {"/", {"tolmur"}}, [](auto, auto) {});
  EXPECT_EQ(next.role, platform::SingleInstanceStart::Role::First) << next.problem;
}

TEST_F(SingleInstanceLinux, AHolderThatDoesNotListenIsReportedNotJoined) {
  std::string error;
  // Someone holds the instance lock but never answers on the channel.
  auto held = gtk::try_instance_lock(gtk::channel_paths(dir_, "com.tolmur.test").lock, &error);
  ASSERT_TRUE(held.has_value()) << error;
  auto start = platform::single_instance_guard("com.tolmur.test", {"/", {"tolmur", "tolmur://a/b"}}, [](auto, auto) {});
  // Neither other role would be true: First would put two instances side by side, and HandedOver
  // would claim that someone took the link.
  EXPECT_EQ(start.role, platform::SingleInstanceStart::Role::Unreachable);
  EXPECT_EQ(start.guard, nullptr);
  EXPECT_NE(start.problem, "");
}

TEST_F(SingleInstanceLinux, AStartWhileTheHolderEndsBecomesTheFirst) {
  std::string error;
  auto held = gtk::try_instance_lock(gtk::channel_paths(dir_, "com.tolmur.test").lock, &error);
  ASSERT_TRUE(held.has_value()) << error;
  std::thread ending([&] {
    // The lock is still held when the start below begins, so that start has to keep trying for
    // longer than 300 ms instead of giving up at the first refusal.
    std::this_thread::sleep_for(300ms);
    held.reset();
  });
  auto start = platform::single_instance_guard("com.tolmur.test", {"/", {"tolmur"}}, [](auto, auto) {});
  ending.join();
  EXPECT_EQ(start.role, platform::SingleInstanceStart::Role::First) << start.problem;
}

}  // namespace
}  // namespace tolmur

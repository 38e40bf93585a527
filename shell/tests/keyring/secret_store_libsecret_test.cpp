// The refresh-token commands over the session's real Secret Service (run by run_with_keyring), and
// over a session without one.
#include "platform/linux/secret_store_libsecret.h"

#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <functional>
#include <optional>

#include "main/native_commands.h"
#include "secret_commands_contract.h"

namespace tolmur {
namespace {

using testing::SecretCommandsContract;
using testing::StoreFactory;

// The store answers from the default main context, as it does in the program's event loop.
void run_main_loop_until(const std::function<bool()>& answered) {
  const gint64 deadline = g_get_monotonic_time() + 20 * G_TIME_SPAN_SECOND;
  while (!answered() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
}

INSTANTIATE_TEST_SUITE_P(Keyring, SecretCommandsContract,
                         ::testing::Values(StoreFactory{"LibsecretCredentialStore",
                                                        [] {
                                                          return std::unique_ptr<platform::CredentialStore>(
                                                              std::make_unique<platform::LibsecretCredentialStore>());
                                                        },
                                                        run_main_loop_until}));

CommandResult get(platform::CredentialStore& store) {
  return testing::answer_of([&](Answer answer) { secret_get(store, std::move(answer)); }, run_main_loop_until);
}
CommandResult set(platform::CredentialStore& store, std::optional<std::string> value) {
  return testing::answer_of([&](Answer answer) { secret_set(store, value, std::move(answer)); }, run_main_loop_until);
}

// What `secret-tool lookup service com.tolmur.desktop user refresh-token` finds: any item with these
// attributes, whatever schema stored it.
std::optional<std::string> lookup_from_outside() {
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>("com.tolmur.desktop"));
  g_hash_table_insert(attributes, const_cast<char*>("user"), const_cast<char*>("refresh-token"));
  GError* error = nullptr;
  gchar* secret = secret_password_lookupv_sync(nullptr, attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error != nullptr) g_error_free(error);
  if (secret == nullptr) return std::nullopt;
  std::string text(secret);
  secret_password_free(secret);
  return text;
}

TEST(Keyring, TheTokenIsStoredUnderTheServiceAndUser) {
  platform::LibsecretCredentialStore store;
  ASSERT_EQ(set(store, "t1"), CommandResult::ok());
  EXPECT_EQ(lookup_from_outside(), "t1");
  ASSERT_EQ(set(store, std::nullopt), CommandResult::ok());
  EXPECT_EQ(lookup_from_outside(), std::nullopt);
}

// The call returns before the store has answered; the answer comes from the main loop.
TEST(Keyring, CallsReturnBeforeTheStoreAnswers) {
  platform::LibsecretCredentialStore store;
  std::optional<CommandResult> answer;
  secret_get(store, [&answer](CommandResult r) { answer = std::move(r); });
  EXPECT_FALSE(answer.has_value());
  run_main_loop_until([&answer] { return answer.has_value(); });
  EXPECT_EQ(answer, CommandResult::ok());
}

// Run with a session bus address that leads nowhere.
TEST(WithoutAService, GetIsNullAndSetAnswersTheStoresText) {
  platform::LibsecretCredentialStore store;
  EXPECT_EQ(get(store), CommandResult::ok());
  CommandResult stored = set(store, "t1");
  EXPECT_FALSE(stored.is_ok());
  EXPECT_FALSE(stored.error().empty());
}

}  // namespace
}  // namespace tolmur

// The refresh-token commands over the session's real Secret Service (run by run_with_keyring), and
// over a session without one.
#include "platform/linux/secret_store_libsecret.h"

#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include "main/native_commands.h"
#include "secret_commands_contract.h"

namespace tolmur {
namespace {

using testing::SecretCommandsContract;
using testing::StoreFactory;

INSTANTIATE_TEST_SUITE_P(Keyring, SecretCommandsContract, ::testing::Values(StoreFactory{"LibsecretCredentialStore", [] {
                           return std::unique_ptr<platform::CredentialStore>(
                               std::make_unique<platform::LibsecretCredentialStore>());
                         }}));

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
  ASSERT_EQ(secret_set(store, "t1"), CommandResult::ok());
  EXPECT_EQ(lookup_from_outside(), "t1");
  ASSERT_EQ(secret_set(store, std::nullopt), CommandResult::ok());
  EXPECT_EQ(lookup_from_outside(), std::nullopt);
}

// Run with a session bus address that leads nowhere.
TEST(WithoutAService, GetIsNullAndSetAnswersTheStoresText) {
  platform::LibsecretCredentialStore store;
  EXPECT_EQ(secret_get(store), CommandResult::ok());
  CommandResult set = secret_set(store, "t1");
  EXPECT_FALSE(set.is_ok());
  EXPECT_FALSE(set.error().empty());
}

}  // namespace
}  // namespace tolmur

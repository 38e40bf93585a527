#pragma once
// What secret_get and secret_set promise over any credential store that works. Each binary that
// includes this instantiates it with its own store (a fake one, or the session's real one).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "main/native_commands.h"

namespace tolmur::testing {

// A way to make the store under test, named for the test's output.
struct StoreFactory {
  const char* name;
  std::function<std::unique_ptr<platform::CredentialStore>()> make;

  friend void PrintTo(const StoreFactory& factory, std::ostream* out) { *out << factory.name; }
};

class SecretCommandsContract : public ::testing::TestWithParam<StoreFactory> {
 protected:
  void SetUp() override {
    store_ = GetParam().make();
    // Every case starts from nothing stored.
    ASSERT_EQ(secret_set(*store_, std::nullopt), CommandResult::ok());
  }
  void TearDown() override {
    if (store_) secret_set(*store_, std::nullopt);
  }

  std::unique_ptr<platform::CredentialStore> store_;
};

TEST_P(SecretCommandsContract, SetThenGetAnswersTheToken) {
  EXPECT_EQ(secret_set(*store_, "t1"), CommandResult::ok());
  EXPECT_EQ(secret_get(*store_), CommandResult::ok("t1"));
  EXPECT_EQ(secret_set(*store_, "t2 é"), CommandResult::ok());
  EXPECT_EQ(secret_get(*store_), CommandResult::ok("t2 é"));
}

TEST_P(SecretCommandsContract, EmptyTextWithNothingStoredIsNoError) {
  EXPECT_EQ(secret_set(*store_, ""), CommandResult::ok());
  EXPECT_EQ(secret_get(*store_), CommandResult::ok());
}

TEST_P(SecretCommandsContract, GetAfterDeletionIsNull) {
  ASSERT_EQ(secret_set(*store_, "t1"), CommandResult::ok());
  EXPECT_EQ(secret_set(*store_, std::nullopt), CommandResult::ok());
  EXPECT_EQ(secret_get(*store_), CommandResult::ok());
  ASSERT_EQ(secret_set(*store_, "t1"), CommandResult::ok());
  EXPECT_EQ(secret_set(*store_, ""), CommandResult::ok());
  EXPECT_EQ(secret_get(*store_), CommandResult::ok());
}

}  // namespace tolmur::testing

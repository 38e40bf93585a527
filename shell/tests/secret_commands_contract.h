#pragma once
// What secret_get and secret_set promise over any credential store that works. Each binary that
// includes this instantiates it with its own store (a fake one, or the session's real one).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "main/native_commands.h"

namespace tolmur::testing {

// A way to make the store under test, named for the test's output, and to let it answer: `settle`
// runs whatever the store needs until `answered` holds.
struct StoreFactory {
  const char* name;
  std::function<std::unique_ptr<platform::CredentialStore>()> make;
  std::function<void(const std::function<bool()>& answered)> settle = [](const std::function<bool()>&) {};

  friend void PrintTo(const StoreFactory& factory, std::ostream* out) { *out << factory.name; }
};

// The answer of a command over a store, once the store has given it (a failure when it never does).
inline CommandResult answer_of(const std::function<void(Answer)>& start,
                               const std::function<void(const std::function<bool()>&)>& settle) {
  std::optional<CommandResult> result;
  start([&result](CommandResult r) { result = std::move(r); });
  if (settle) settle([&result] { return result.has_value(); });
  return result.value_or(CommandResult::fail("the store never answered"));
}

class SecretCommandsContract : public ::testing::TestWithParam<StoreFactory> {
 protected:
  void SetUp() override {
    store_ = GetParam().make();
    // Every case starts from nothing stored.
    ASSERT_EQ(set(std::nullopt), CommandResult::ok());
  }
  void TearDown() override {
    if (store_) set(std::nullopt);
  }

  CommandResult get() {
    return answer_of([this](Answer answer) { secret_get(*store_, std::move(answer)); }, GetParam().settle);
  }
  CommandResult set(std::optional<std::string> value) {
    return answer_of([this, value](Answer answer) { secret_set(*store_, value, std::move(answer)); }, GetParam().settle);
  }

  std::unique_ptr<platform::CredentialStore> store_;
};

TEST_P(SecretCommandsContract, SetThenGetAnswersTheToken) {
  EXPECT_EQ(set("t1"), CommandResult::ok());
  EXPECT_EQ(get(), CommandResult::ok("t1"));
  EXPECT_EQ(set("t2 é"), CommandResult::ok());
  EXPECT_EQ(get(), CommandResult::ok("t2 é"));
}

TEST_P(SecretCommandsContract, EmptyTextWithNothingStoredIsNoError) {
  EXPECT_EQ(set(""), CommandResult::ok());
  EXPECT_EQ(get(), CommandResult::ok());
}

TEST_P(SecretCommandsContract, GetAfterDeletionIsNull) {
  ASSERT_EQ(set("t1"), CommandResult::ok());
  EXPECT_EQ(set(std::nullopt), CommandResult::ok());
  EXPECT_EQ(get(), CommandResult::ok());
  ASSERT_EQ(set("t1"), CommandResult::ok());
  EXPECT_EQ(set(""), CommandResult::ok());
  EXPECT_EQ(get(), CommandResult::ok());
}

}  // namespace tolmur::testing

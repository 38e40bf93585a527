/*
 * Checks that the generated context is built on a thread with a requested stack size, and that a
 * failure to start the thread or build the context ends the process. Both steps are passed in as
 * functions, so a test can record or replace one of them.
 */
#include "main/context_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace tolmur {
namespace {

TEST(ContextThread, BuildsOnAThreadWithAnEightMebibyteStack) {
  std::size_t asked = 0;
  int builds = 0;
  ThreadStart recording = [&](std::size_t stack, const std::function<void()>& body) {
    asked = stack;
    // Hands on to the real thread start, so the builder does run on a new thread.
    return spawn_thread_with_stack(stack, body);
  };
  ContextBuilder counting = [&](EmbeddedFileTable files) {
    ++builds;
    return config::generated_context(files);
  };
  config::GeneratedContext context = build_context_on_own_thread(EmbeddedFileTable{}, recording, counting);
  EXPECT_EQ(asked, 8u * 1024 * 1024);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(context.package_info.version_text(), "0.3.20");
}

TEST(ContextThread, TheRealThreadRunsTheBodyOnceWithTheStackAsked) {
  // Twice the usual default, so the size must come from the request.
  const std::size_t asked = 2 * kContextThreadStack;
  int runs = 0;
  std::size_t stack = 0;
  EXPECT_TRUE(spawn_thread_with_stack(asked, [&] {
    pthread_attr_t attributes;
    // Inside the lambda a failed ASSERT leaves only the lambda; runs then stays 0 and the check
    // after the thread reports it too.
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    ++runs;
  }));
  EXPECT_EQ(runs, 1);
  EXPECT_GE(stack, asked);
}

TEST(ContextThreadDeathTest, AThreadThatCannotStartEndsTheProgram) {
  // Reports failure without ever calling the body.
  ThreadStart failing = [](std::size_t, const std::function<void()>&) { return false; };
  EXPECT_EXIT(build_context_on_own_thread(EmbeddedFileTable{}, failing), ::testing::ExitedWithCode(101),
              "^unable to create thread with 8MiB stack\n$");
}

TEST(ContextThreadDeathTest, AFailingBuilderEndsTheProgramWithOneLine) {
  ContextBuilder failing = [](EmbeddedFileTable) -> config::GeneratedContext {
    // The message contains a line break, which must come out as a space so that the error output
    // stays on one line.
    throw std::invalid_argument("built-in address does not parse:\nhttp://[");
  };
  EXPECT_EXIT(build_context_on_own_thread(EmbeddedFileTable{}, spawn_thread_with_stack, failing),
              ::testing::ExitedWithCode(101),
              "^the generated context failed during its creation: built-in address does not parse: http://\\[\n$");
}

}  // namespace
}  // namespace tolmur

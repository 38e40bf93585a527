/*
 * Runs a builder on a thread with its own stack size and hands the context back to the waiting
 * caller. The lambda given to the thread writes either the context or a failure text into the
 * caller's locals. spawn_thread_with_stack joins before it returns, so both are settled when the
 * caller reads them.
 */
#include "main/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace tolmur {
namespace {

[[noreturn]] void fail_start_up(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  // _Exit runs no exit handlers or static destructors, so the line is flushed by hand first.
  std::_Exit(101);
}

void* run_body(void* body) {
  (*static_cast<const std::function<void()>*>(body))();
  return nullptr;
}

}  // namespace

bool spawn_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool sized = pthread_attr_setstacksize(&attributes, stack_bytes) == 0;
  pthread_t thread;
  // The thread gets the address of body, not a copy; the join below keeps the caller's object
  // alive while it is used.
  bool started = sized && pthread_create(&thread, &attributes, run_body,
                                         const_cast<std::function<void()>*>(&body)) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_setname_np(thread, "context-build");
  pthread_join(thread, nullptr);
  return true;
}

config::GeneratedContext build_context_on_own_thread(EmbeddedFileTable files, const ThreadStart& start,
                                                     const ContextBuilder& build) {
  std::optional<config::GeneratedContext> context;
  std::string failure;
  bool started = start(kContextThreadStack, [&] {
    // An exception leaving the thread's start function would terminate the process before the
    // failure line is written.
    try {
      context.emplace(build(files));
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "unknown failure";
    }
  });
  if (!started) fail_start_up("unable to create thread with 8MiB stack");
  if (!context) {
    // One line, whatever the failure's own text holds.
    for (char& c : failure) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    fail_start_up("the generated context failed during its creation: " + failure);
  }
  return std::move(*context);
}

}  // namespace tolmur

#pragma once

#include <cstddef>
#include <functional>

#include "config/generated_context.h"
#include "main/embedded_files.h"

namespace tolmur {

// The builder of the context needs a large stack frame.
inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Runs `body` on a new thread with a stack of `stack_bytes` and waits until it ends. False, with
// `body` not run, when the thread cannot be started.
using ThreadStart = std::function<bool(std::size_t stack_bytes, const std::function<void()>& body)>;
bool spawn_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body);

using ContextBuilder = std::function<config::GeneratedContext(EmbeddedFileTable)>;

// Builds the generated context once, alone on its own thread, while the caller waits. A thread that
// cannot be started, or a builder that fails, ends the process with exit code 101 after one line on
// the standard error stream.
config::GeneratedContext build_context_on_own_thread(EmbeddedFileTable files,
                                                     const ThreadStart& start = spawn_thread_with_stack,
                                                     const ContextBuilder& build = config::generated_context);

}  // namespace tolmur

#pragma once
// One running instance per user: a later start hands its command line to the running one and ends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/single_instance_message.h"

namespace tolmur::platform {

// Runs on the main thread, from the event loop, once per later start.
using SecondInstanceCallback = std::function<void(std::vector<std::string> argv, std::string cwd)>;

// Held by the running instance for its whole run; letting it go releases the channel.
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
};

struct SingleInstanceStart {
  enum class Role {
    First,       // this process is the running instance; `guard` holds the channel
    HandedOver,  // another instance runs and received this command line: end with exit code 0
    Alone,       // the channel could not be set up: run without it (`problem` says why)
    Unreachable, // another instance holds the channel but did not take the command line (`problem` says why)
  };
  Role role = Role::Alone;
  std::unique_ptr<SingleInstance> guard;
  std::string problem;
};

// `app_id` names the channel; `self` is this start's command line.
SingleInstanceStart single_instance_guard(std::string_view app_id, const SecondStart& self,
                                          SecondInstanceCallback callback);

}  // namespace tolmur::platform

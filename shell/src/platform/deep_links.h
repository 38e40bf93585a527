#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "url/url.h"

namespace tolmur::platform {

// The event the deep-link facility emits when links arrive while the program runs. Its payload is a
// JSON array of URL strings.
inline constexpr std::string_view kDeepLinkNewUrlEvent = "deep-link://new-url";

// The deep-link facility: the URL schemes the program handles, their registration with the system,
// and the links of the current start.
class DeepLinks {
 public:
  virtual ~DeepLinks() = default;

  // The configured desktop URL schemes (lower case), or nullptr when the facility has no configuration.
  virtual const std::vector<std::string>* schemes() const = 0;

  // Registers every configured scheme for the current user; stops at the first scheme that fails.
  virtual Status register_schemes() = 0;

  // The links the program was started with; nullopt when there are none or they cannot be read.
  virtual std::optional<std::vector<Url>> start_links() = 0;

  // Replaces the list of current links (the links of the latest start or forward).
  virtual void set_current_links(std::vector<Url> links) = 0;
};

}  // namespace tolmur::platform

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/status.h"

namespace tolmur::platform {

// The system's credential store; a credential is named by service and user. Every operation answers
// once through `done`, from the main loop, when the store has answered: a store that first asks the
// user something (a keyring to unlock) holds up nothing else meanwhile. Failures carry the store's
// own message, also when the store cannot be reached at all.
class CredentialStore {
 public:
  // The stored secret, nothing when no credential is stored, or the failure.
  using ReadResult = std::variant<std::optional<std::string>, Status>;

  virtual ~CredentialStore() = default;

  virtual void read(std::string_view service, std::string_view user, std::function<void(ReadResult)> done) = 0;
  // Creates or replaces the credential.
  virtual void write(std::string_view service, std::string_view user, std::string_view secret,
                     std::function<void(Status)> done) = 0;
  // Deletes the credential; that none exists is not a failure.
  virtual void remove(std::string_view service, std::string_view user, std::function<void(Status)> done) = 0;
};

}  // namespace tolmur::platform

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/status.h"

namespace tolmur::platform {

// One credential of the system's credential store, named by service and user. Failures carry the
// store's own message.
class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;

  // The stored secret, nothing when no credential is stored, or the failure.
  virtual std::variant<std::optional<std::string>, Status> read() = 0;
  // Creates or replaces the credential.
  virtual Status write(std::string_view secret) = 0;
  // Deletes the credential; that none exists is not a failure.
  virtual Status remove() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // Opens the entry (service, user), or the failure when the store cannot be reached.
  virtual std::variant<std::unique_ptr<CredentialEntry>, Status> credential_store_entry(std::string_view service,
                                                                                        std::string_view user) = 0;
};

}  // namespace tolmur::platform

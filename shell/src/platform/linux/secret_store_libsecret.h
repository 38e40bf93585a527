#pragma once

#include "platform/secret_store.h"

namespace tolmur::platform {

// The credential store of the desktop session (the Secret Service over D-Bus, e.g. gnome-keyring),
// through libsecret. Items carry the attributes "service" and "user", so they can be found from
// outside too: secret-tool lookup service <service> user <user>.
class LibsecretCredentialStore : public CredentialStore {
 public:
  std::variant<std::unique_ptr<CredentialEntry>, Status> credential_store_entry(std::string_view service,
                                                                                std::string_view user) override;
};

}  // namespace tolmur::platform

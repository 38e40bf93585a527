#pragma once

#include "platform/secret_store.h"

namespace tolmur::platform {

// The credential store of the desktop session (the Secret Service over D-Bus, e.g. gnome-keyring),
// through libsecret's asynchronous calls, answered on the thread's default main context. Items carry
// the attributes "service" and "user", so they can be found from outside too:
// secret-tool lookup service <service> user <user>.
class LibsecretCredentialStore : public CredentialStore {
 public:
  void read(std::string_view service, std::string_view user, std::function<void(ReadResult)> done) override;
  void write(std::string_view service, std::string_view user, std::string_view secret,
             std::function<void(Status)> done) override;
  void remove(std::string_view service, std::string_view user, std::function<void(Status)> done) override;
};

}  // namespace tolmur::platform

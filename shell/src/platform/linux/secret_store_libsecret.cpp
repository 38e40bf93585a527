#include "platform/linux/secret_store_libsecret.h"

#include <libsecret/secret.h>

#include <string>
#include <utility>

namespace tolmur::platform {
namespace {

const SecretSchema* credential_schema() {
  static const SecretSchema schema = {
      "com.tolmur.desktop.Credential",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  };
  return &schema;
}

// Takes ownership of a GError and turns it into the store's failure text.
Status failure_of(GError* error, const char* fallback) {
  std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
  if (error != nullptr) g_error_free(error);
  return Status::failure(std::move(message));
}

class LibsecretEntry : public CredentialEntry {
 public:
  LibsecretEntry(SecretService* service, std::string service_name, std::string user)
      : service_(service), service_name_(std::move(service_name)), user_(std::move(user)) {}
  ~LibsecretEntry() override { g_object_unref(service_); }
  LibsecretEntry(const LibsecretEntry&) = delete;
  LibsecretEntry& operator=(const LibsecretEntry&) = delete;

  std::variant<std::optional<std::string>, Status> read() override {
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(credential_schema(), nullptr, &error, "service",
                                                service_name_.c_str(), "user", user_.c_str(), nullptr);
    if (error != nullptr) return failure_of(error, "the credential cannot be read");
    if (secret == nullptr) return std::optional<std::string>{};
    std::string text(secret);
    secret_password_free(secret);
    return std::optional<std::string>(std::move(text));
  }

  Status write(std::string_view secret) override {
    GError* error = nullptr;
    std::string label = service_name_ + " " + user_;
    std::string text(secret);
    gboolean stored = secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 text.c_str(), nullptr, &error, "service", service_name_.c_str(),
                                                 "user", user_.c_str(), nullptr);
    if (!stored || error != nullptr) return failure_of(error, "the credential cannot be stored");
    return Status::success();
  }

  Status remove() override {
    GError* error = nullptr;
    // Answers false without an error when nothing was stored, which is no failure here.
    secret_password_clear_sync(credential_schema(), nullptr, &error, "service", service_name_.c_str(), "user",
                               user_.c_str(), nullptr);
    if (error != nullptr) return failure_of(error, "the credential cannot be deleted");
    return Status::success();
  }

 private:
  SecretService* service_;
  std::string service_name_;
  std::string user_;
};

}  // namespace

std::variant<std::unique_ptr<CredentialEntry>, Status> LibsecretCredentialStore::credential_store_entry(
    std::string_view service, std::string_view user) {
  // Reaching the Secret Service is what opening the entry means here: without a session bus or a
  // running store every later step would fail the same way.
  GError* error = nullptr;
  SecretService* secret_service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (secret_service == nullptr || error != nullptr) {
    if (secret_service != nullptr) g_object_unref(secret_service);
    return failure_of(error, "the credential store cannot be reached");
  }
  return std::unique_ptr<CredentialEntry>(
      std::make_unique<LibsecretEntry>(secret_service, std::string(service), std::string(user)));
}

}  // namespace tolmur::platform

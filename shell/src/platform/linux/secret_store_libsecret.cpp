/*
 * Keeps credentials in the desktop's secret service through libsecret, without blocking the
 * caller. read, write and remove each start an asynchronous call and hand it the caller's callback
 * on the heap; the matching on_ function takes that callback back, finishes the call and reports
 * the result once. An entry is identified by its service and user under one shared schema, so the
 * three operations have to use the same attributes.
 */
#include "platform/linux/secret_store_libsecret.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <utility>

namespace tolmur::platform {
namespace {

// Static, so the pointer stays valid while calls are pending. With SECRET_SCHEMA_NONE the schema's
// name takes part in matching, so renaming it would hide entries that are already stored. The null
// name ends the attribute list.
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
  // The message is copied first, since freeing the error frees its text too.
  std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
  if (error != nullptr) g_error_free(error);
  return Status::failure(std::move(message));
}

// What a pending call hands its completion; libsecret copies the attributes when the call starts.
template <class Result>
using Done = std::function<void(Result)>;

// Gives up ownership to the pending call; the completion must call take with the same Result type,
// or the cast there would be wrong.
template <class Result>
gpointer hold(Done<Result> done) {
  return new Done<Result>(std::move(done));
}

template <class Result>
std::unique_ptr<Done<Result>> take(gpointer data) {
  return std::unique_ptr<Done<Result>>(static_cast<Done<Result>*>(data));
}

void on_lookup(GObject*, GAsyncResult* result, gpointer data) {
  // Taken before anything else, so the callback is freed on each of the returns below.
  auto done = take<CredentialStore::ReadResult>(data);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_finish(result, &error);
  if (error != nullptr) return (*done)(failure_of(error, "the credential cannot be read"));
  // No secret and no error means that nothing is stored: the read succeeds with an empty optional.
  if (secret == nullptr) return (*done)(std::optional<std::string>{});
  std::string text(secret);
  // Wipes libsecret's buffer before releasing it, unlike a plain g_free.
  secret_password_free(secret);
  (*done)(std::optional<std::string>(std::move(text)));
}

void on_store(GObject*, GAsyncResult* result, gpointer data) {
  auto done = take<Status>(data);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_finish(result, &error);
  // A false result without an error still counts as a failure and then carries the fallback text.
  if (!stored || error != nullptr) return (*done)(failure_of(error, "the credential cannot be stored"));
  (*done)(Status::success());
}

void on_clear(GObject*, GAsyncResult* result, gpointer data) {
  auto done = take<Status>(data);
  GError* error = nullptr;
  // Answers false without an error when nothing was stored, which is no failure here.
  secret_password_clear_finish(result, &error);
  if (error != nullptr) return (*done)(failure_of(error, "the credential cannot be deleted"));
  (*done)(Status::success());
}

}  // namespace

void LibsecretCredentialStore::read(std::string_view service, std::string_view user,
                                    std::function<void(ReadResult)> done) {
  // The temporary strings live until the end of this statement, which is long enough because the
  // attributes are copied as the call starts. The final null ends the variable argument list.
  secret_password_lookup(credential_schema(), nullptr, on_lookup, hold<ReadResult>(std::move(done)), "service",
                         std::string(service).c_str(), "user", std::string(user).c_str(), nullptr);
}

void LibsecretCredentialStore::write(std::string_view service, std::string_view user, std::string_view secret,
                                     std::function<void(Status)> done) {
  const std::string service_name(service), user_name(user);
  const std::string label = service_name + " " + user_name;
  // Storing again under the same service and user replaces the earlier secret. The label is just
  // the readable name in a keyring program and plays no part in the lookup.
  secret_password_store(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), std::string(secret).c_str(),
                        nullptr, on_store, hold<Status>(std::move(done)), "service", service_name.c_str(), "user",
                        user_name.c_str(), nullptr);
}

void LibsecretCredentialStore::remove(std::string_view service, std::string_view user,
                                      std::function<void(Status)> done) {
  // Matches by the same two attributes as the write, so it removes the entry stored for that pair.
  secret_password_clear(credential_schema(), nullptr, on_clear, hold<Status>(std::move(done)), "service",
                        std::string(service).c_str(), "user", std::string(user).c_str(), nullptr);
}

}  // namespace tolmur::platform

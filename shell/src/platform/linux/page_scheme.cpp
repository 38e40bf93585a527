/*
 * Answers the web view's requests for the shell's page scheme out of the embedded file table.
 * register_page_scheme installs serve as the handler, together with a PageScheme that lives as
 * long as the registration. serve finds and unpacks the file, and finish sends it with its
 * headers; whatever cannot be found or unpacked ends as a load error.
 */
#include "platform/linux/page_scheme.h"

#include <libsoup/soup.h>

#include "main/web_view_policy.h"

namespace tolmur::gtk {
namespace {

// The table is only pointed to and must outlive the web context; the policy text is held by value.
struct PageScheme {
  const EmbeddedFileTable* files;
  std::string security_policy;
};

// Leaves the caller's reference to body alone; the stream takes its own.
void finish(WebKitURISchemeRequest* request, const PageScheme& scheme, const char* mime, GBytes* body) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(body));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  // The web view takes the bare MIME type here; the charset travels in the header.
  std::string_view type(mime);
  // Cuts at the first semicolon: "text/html; charset=utf-8" becomes "text/html". A type without
  // one is kept whole, because find then returns npos.
  webkit_uri_scheme_response_set_content_type(response, std::string(type.substr(0, type.find(';'))).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime);
  soup_message_headers_append(headers, "Content-Security-Policy", scheme.security_policy.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<const PageScheme*>(data);
  const EmbeddedFile* file = nullptr;
  // The ENCODED flag leaves percent escapes in the path as they came, so resolve_page_request
  // receives them undecoded. An address that does not parse leaves file null.
  if (GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr)) {
    const char* host = g_uri_get_host(uri);
    if (host && kPageHost == host) file = resolve_page_request(*scheme.files, g_uri_get_path(uri));
    g_uri_unref(uri);
  }
  // A missing file, a foreign host and a failed decompression all end in the same not-found error
  // below.
  std::optional<std::string> content = file ? decompress(*file) : std::nullopt;
  if (!content) {
    // A load error, not an empty page: a download of a missing file then fails as it should.
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not one of the app's files",
                                webkit_uri_scheme_request_get_path(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The text moves to the heap because WebKit may read the stream after this function returns. The
  // GBytes deletes it when its last reference goes.
  auto* owned = new std::string(std::move(*content));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  finish(request, scheme, std::string(file->mime_type).c_str(), body);
  g_bytes_unref(body);
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const EmbeddedFileTable& files, std::string security_policy) {
  const std::string name(kPageScheme);
  // Owned by the registration, whose destroy function deletes it.
  auto* scheme = new PageScheme{&files, std::move(security_policy)};
  webkit_web_context_register_uri_scheme(context, name.c_str(), serve, scheme,
                                         [](gpointer p) { delete static_cast<PageScheme*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace tolmur::gtk

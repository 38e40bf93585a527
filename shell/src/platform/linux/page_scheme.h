#pragma once
#include <string>

#include <webkit2/webkit2.h>

#include "main/embedded_files.h"

namespace tolmur::gtk {

// Serves the embedded web client on the shell's page scheme (tolmur-app://localhost/...), from
// memory, with the content security policy as a response header. The scheme counts as secure, so
// the page is a secure context (media devices, crypto).
void register_page_scheme(WebKitWebContext* context, const EmbeddedFileTable& files, std::string security_policy);

}  // namespace tolmur::gtk

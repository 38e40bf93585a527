#include "platform/linux/development.h"

#include <cstdlib>
#include <string_view>

namespace tolmur::gtk {
namespace {

const char* setting(const char* name) {
#ifdef TOLMUR_DEVELOPMENT_BUILD
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
#else
  (void)name;
  return nullptr;
#endif
}

}  // namespace

const char* development_url_opener() { return setting("TOLMUR_URL_OPENER"); }
const char* development_trusted_cert() { return setting("TOLMUR_TRUST_CERT"); }
const char* development_trusted_host() { return setting("TOLMUR_TRUST_HOST"); }
bool development_mock_media() {
  const char* value = setting("TOLMUR_MOCK_MEDIA");
  return value && std::string_view(value) == "1";
}

}  // namespace tolmur::gtk

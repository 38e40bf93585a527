#include "platform/linux/development.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tolmur::gtk {

#ifdef TOLMUR_DEVELOPMENT_BUILD

namespace {

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

bool development_build() { return true; }
const char* development_url_opener() { return setting("TOLMUR_URL_OPENER"); }
const char* development_trusted_cert() { return setting("TOLMUR_TRUST_CERT"); }
const char* development_trusted_host() { return setting("TOLMUR_TRUST_HOST"); }
bool development_mock_media() {
  const char* value = setting("TOLMUR_MOCK_MEDIA");
  return value && std::string_view(value) == "1";
}

bool take_automation_flag(std::vector<std::string>& args) {
  if (args.empty()) return false;
  auto found = std::find(args.begin() + 1, args.end(), "--automation");
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

#else

// The names stay out of the program altogether, so nothing in the environment or on the command
// line can turn these on in a release build.
bool development_build() { return false; }
const char* development_url_opener() { return nullptr; }
const char* development_trusted_cert() { return nullptr; }
const char* development_trusted_host() { return nullptr; }
bool development_mock_media() { return false; }
bool take_automation_flag(std::vector<std::string>&) { return false; }

#endif

}  // namespace tolmur::gtk

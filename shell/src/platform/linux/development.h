#pragma once
// Settings only a development build reads from the environment, so the end-to-end tests and local
// runs can stand in for the desktop: in release builds every one of them answers "not set".
//   TOLMUR_URL_OPENER        a command that receives addresses instead of the system's handler
//   TOLMUR_TRUST_CERT        a PEM certificate the web view trusts for TOLMUR_TRUST_HOST (the local
//   TOLMUR_TRUST_HOST        service double's certificate made at test time)
//   TOLMUR_MOCK_MEDIA        "1": the web view offers mock microphone and camera devices

namespace tolmur::gtk {

const char* development_url_opener();
const char* development_trusted_cert();
const char* development_trusted_host();
bool development_mock_media();

}  // namespace tolmur::gtk

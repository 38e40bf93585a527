# cmake -DPROGRAM=<file> -P no_development_switches.cmake: fails when the program holds the name of a
# development switch, the development build's own link handler or the call that lets WebDriver drive it.
file(STRINGS "${PROGRAM}" found REGEX "TOLMUR_TRUST_CERT|TOLMUR_TRUST_HOST|TOLMUR_URL_OPENER|TOLMUR_MOCK_MEDIA|--automation|tolmur-development-handler|automation_allowed|automation-started|is-controlled-by-automation")
if(found)
  message(FATAL_ERROR "${PROGRAM} carries development switches: ${found}")
endif()
message(STATUS "${PROGRAM} carries no development switch")

# cmake -DPROGRAM=<file> -P no_development_switches.cmake: fails when the program holds the name of a
# development switch.
file(STRINGS "${PROGRAM}" found REGEX "TOLMUR_TRUST_CERT|TOLMUR_TRUST_HOST|TOLMUR_URL_OPENER|TOLMUR_MOCK_MEDIA|--automation")
if(found)
  message(FATAL_ERROR "${PROGRAM} carries development switches: ${found}")
endif()
message(STATUS "${PROGRAM} carries no development switch")

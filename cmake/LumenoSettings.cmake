# The build settings and their checks. The app has no configuration file: a
# value outside its set fails the configure step here, with the reason, and
# never reaches the app.
#
# Run as a script it checks the values given with -D, or names the default
# tag of a system (the tests do both):
#   cmake -DLUMENO_PLATFORM_TAG=PC -DLUMENO_DIALECT=S -DLUMENO_NEWSLETTER_HOST=news.example.com -P LumenoSettings.cmake
#   cmake -DLUMENO_DEFAULT_TAG_FOR=Linux -P LumenoSettings.cmake

function(lumeno_check_settings)
  if(NOT LUMENO_PLATFORM_TAG MATCHES "^(AND|IOS|PC)$")
    message(FATAL_ERROR "LUMENO_PLATFORM_TAG is \"${LUMENO_PLATFORM_TAG}\": use AND (Android), IOS or PC (desktop)")
  endif()
  if(NOT LUMENO_DIALECT MATCHES "^(S|A|C)$")
    message(FATAL_ERROR "LUMENO_DIALECT is \"${LUMENO_DIALECT}\": use S, A or C")
  endif()
  # A host name (or address), optionally with a port: the app adds the scheme
  # and the form's path itself.
  if(NOT LUMENO_NEWSLETTER_HOST STREQUAL ""
     AND NOT LUMENO_NEWSLETTER_HOST MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
    message(FATAL_ERROR "LUMENO_NEWSLETTER_HOST is \"${LUMENO_NEWSLETTER_HOST}\": give the host name alone, "
                        "without scheme or path (news.example.com), or leave it empty for no sign-up form")
  endif()
endfunction()

# The platform tag of a build for `system` (a CMAKE_SYSTEM_NAME): desktop
# builds are "PC"; "AND" and "IOS" are for those platforms' builds.
function(lumeno_default_platform_tag system out)
  if(system STREQUAL "Android")
    set(${out} AND PARENT_SCOPE)
  elseif(system STREQUAL "iOS")
    set(${out} IOS PARENT_SCOPE)
  else()
    set(${out} PC PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED LUMENO_DEFAULT_TAG_FOR)
    lumeno_default_platform_tag("${LUMENO_DEFAULT_TAG_FOR}" tag)
    message("default platform tag: ${tag}")
  else()
    lumeno_check_settings()
  endif()
  return()
endif()

lumeno_default_platform_tag("${CMAKE_SYSTEM_NAME}" lumeno_default_tag)
set(lumeno_tag_help "Platform tag reported by the app: AND, IOS or PC (default: the build's platform)")
# A build folder made while the default was "AND" still holds it under the old
# help text: it takes the platform's default now.
get_property(lumeno_old_help CACHE LUMENO_PLATFORM_TAG PROPERTY HELPSTRING)
if(lumeno_old_help STREQUAL "Platform tag reported by the app: AND, IOS or PC" AND LUMENO_PLATFORM_TAG STREQUAL "AND"
   AND NOT lumeno_default_tag STREQUAL "AND")
  message(STATUS "LUMENO_PLATFORM_TAG: the default is now ${lumeno_default_tag} for this platform (was AND); "
                 "set -DLUMENO_PLATFORM_TAG=AND again to keep AND")
  set(LUMENO_PLATFORM_TAG "${lumeno_default_tag}" CACHE STRING "${lumeno_tag_help}" FORCE)
endif()
set(LUMENO_PLATFORM_TAG "${lumeno_default_tag}" CACHE STRING "${lumeno_tag_help}")
set_property(CACHE LUMENO_PLATFORM_TAG PROPERTY STRINGS AND IOS PC)
set(LUMENO_DIALECT "S" CACHE STRING "Pronunciation dialect: S, A or C")
set_property(CACHE LUMENO_DIALECT PROPERTY STRINGS S A C)
set(LUMENO_MAKER_URL "https://example.com" CACHE STRING "The maker's web page, opened from every lesson")
set(LUMENO_NEWSLETTER_HOST "" CACHE STRING "Host of the newsletter form post; empty: the sign-up form never comes up")
lumeno_check_settings()

# Checks of the game's settings. Each value is pasted into C++ source as a
# string literal, so only characters that cannot end or escape it pass.
function(bombcube_check_settings level_id boss_id social_url)
  foreach(pair "BOMBCUBE_LEVEL_GAME_ID=${level_id}" "BOMBCUBE_BOSS_GAME_ID=${boss_id}")
    string(REGEX REPLACE "=.*" "" name "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" value "${pair}")
    if(NOT value MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
      message(FATAL_ERROR "${name} must be a 7-digit decimal text, got '${value}'")
    endif()
  endforeach()
  # The characters an address may hold unescaped (letters, digits, -._~ and the
  # reserved :/?#[]@!$&'()*+,;=), plus % for escapes already made.
  if(NOT social_url MATCHES "^https?://[]A-Za-z0-9._~:/?#[@!$&'()*+,;=%-]+$")
    message(FATAL_ERROR "BOMBCUBE_SOCIAL_URL must be an http or https address of URL-safe characters only "
                        "(letters, digits and -._~:/?#[]@!$&'()*+,;=%)")
  endif()
  string(LENGTH "${social_url}" length)
  if(length GREATER 2048)
    message(FATAL_ERROR "BOMBCUBE_SOCIAL_URL is longer than 2048 characters")
  endif()
endfunction()

# `cmake -DLEVEL_ID=... -DBOSS_ID=... -DSOCIAL_URL=... -P Settings.cmake` checks
# the values alone (the tests do this).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  bombcube_check_settings("${LEVEL_ID}" "${BOSS_ID}" "${SOCIAL_URL}")
endif()

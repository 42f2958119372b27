# Settings that the client and the stand-in servers share; each is read at run time from the environment
# variable of the same name, and these values are the defaults built in when it is not set.

# The password that every guest registration and every game-server login sends. It is the same for every
# player (the live logon session is what proves a player), so it is a setting, not a secret; it is still
# never written to a log.
set(HALL_DEFAULT_PASSWORD "888888" CACHE STRING "Default password of guests and game logins")

# hc_use_default_password(<source file>): that file of the current folder sees the built-in value as the
# string literal HC_BUILT_IN_DEFAULT_PASSWORD.
function(hc_use_default_password source)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
               "HC_BUILT_IN_DEFAULT_PASSWORD=\"${HALL_DEFAULT_PASSWORD}\"")
endfunction()

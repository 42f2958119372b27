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

# The secret that the desktop host's payment stand-in signs each order with and the stand-in web server
# checks. Only a default for machines that keep both sides on one host: set HALL_PAYMENT_SECRET alike for
# both to use another. Never written to a log.
set(HALL_PAYMENT_SECRET "hall-stand-in-payments" CACHE STRING "Secret of the payment stand-in's signatures")

# hc_use_payment_secret(<source file>): that file sees the built-in value as HC_BUILT_IN_PAYMENT_SECRET.
function(hc_use_payment_secret source)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
               "HC_BUILT_IN_PAYMENT_SECRET=\"${HALL_PAYMENT_SECRET}\"")
endfunction()

# The customer-service hotline that the shop and the customer-service popup show; the phone's host dials
# its own copy of the same number.
set(HALL_HOTLINE "400-820-6688" CACHE STRING "Customer-service hotline shown by the client")

# hc_use_hotline(<source file>): that file of the current folder sees the built-in hotline as the string
# literal HC_BUILT_IN_HOTLINE.
function(hc_use_hotline source)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "HC_BUILT_IN_HOTLINE=\"${HALL_HOTLINE}\"")
endfunction()

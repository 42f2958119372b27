# hc_warnings: the warning set every target of the project builds with.
add_library(hc_warnings INTERFACE)
target_compile_options(hc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Wcast-qual -Wno-missing-field-initializers)
if(HC_WERROR)
  target_compile_options(hc_warnings INTERFACE -Werror)
endif()

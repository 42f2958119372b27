# hc_warnings: the warning set every target of the project builds with.
add_library(hc_warnings INTERFACE)
target_compile_options(hc_warnings INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wcast-qual -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(hc_warnings INTERFACE -Wshadow=local)
else()
  target_compile_options(hc_warnings INTERFACE -Wshadow-uncaptured-local)
endif()
# GCC 12 reports false overlaps in std::string copies at -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hc_warnings INTERFACE -Wno-restrict)
endif()
if(HC_WERROR)
  target_compile_options(hc_warnings INTERFACE -Werror)
endif()

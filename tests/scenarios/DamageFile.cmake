# Damages a file of an installation between two scenario scripts, as a crash mid-write would: the file is
# cut short inside its first value.
#   cmake -DFILE=path -P DamageFile.cmake
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "no file to damage at ${FILE}")
endif()
file(READ "${FILE}" content LIMIT 12)
file(WRITE "${FILE}" "${content}")

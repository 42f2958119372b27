# Every picture of ACTUAL is byte for byte the one of the same name in EXPECTED.
#   cmake -DEXPECTED=dir -DACTUAL=dir -P SamePictures.cmake
file(GLOB pictures RELATIVE ${ACTUAL} ${ACTUAL}/*.png)
if(NOT pictures)
  message(FATAL_ERROR "no pictures in ${ACTUAL}")
endif()
foreach(picture ${pictures})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED}/${picture} ${ACTUAL}/${picture}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${picture} differs from ${EXPECTED}/${picture}")
  endif()
endforeach()

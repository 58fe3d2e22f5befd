# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the files lie in its staging folder (CPACK_PRE_BUILD_SCRIPTS):
# the compiler's identification (.comment), which the stripped programs and
# the module still carry from the C runtime's start files, is removed as
# Debian's own packages have it removed.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  message(FATAL_ERROR "no staging folder (CPACK_TEMPORARY_INSTALL_DIRECTORY is '${CPACK_TEMPORARY_INSTALL_DIRECTORY}')")
endif()
find_program(OBJCOPY NAMES objcopy REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy could not remove the .comment section of ${file}")
    endif()
  endif()
endforeach()

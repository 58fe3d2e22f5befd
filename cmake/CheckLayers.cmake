# SPDX-License-Identifier: GPL-3.0-or-later
# The layers' include rule, checked on the sources: no folder includes a
# folder above it (ARCHITECTURE.md, Layers). Run by CTest as
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Each rule: a folder, and the folders its code (its tests apart) must not include.
set(rules
    "engine|ui render mainwindow yearview report charts calculators help app cli"
    "render|ui mainwindow yearview report charts calculators help app cli"
    "cli|ui render mainwindow yearview report charts calculators help app"
    "ui|mainwindow yearview report charts calculators help app"
    "yearview|mainwindow app"
    "calculators|mainwindow yearview app"
    "charts|mainwindow yearview app"
    "help|mainwindow yearview app"
    "report|mainwindow yearview app")
set(problems "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 above)
  separate_arguments(above)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    if(source MATCHES "/tests/")
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(upper IN LISTS above)
        if(line MATCHES "^#include \"${upper}/")
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          string(APPEND problems "${shown}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes that reach a layer above:\n${problems}")
endif()
message(STATUS "Every folder includes only the layers below it.")

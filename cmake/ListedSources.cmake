# Every source file is named in its folder's CMakeLists.txt. A file that no
# target lists would silently not be built (a test that never runs), so the
# configure step stops on one.
function(quillor_check_listed_sources)
  set(_listed "")
  foreach(_dir ${ARGN})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      get_target_property(_sources ${_target} SOURCES)
      get_target_property(_target_dir ${_target} SOURCE_DIR)
      foreach(_src IN LISTS _sources)
        if(_src MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${_target_dir})
        list(APPEND _listed ${_abs})
      endforeach()
    endforeach()
  endforeach()
  file(GLOB_RECURSE _present CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
    ${PROJECT_SOURCE_DIR}/settings/*.cpp ${PROJECT_SOURCE_DIR}/settings/*.h
    ${PROJECT_SOURCE_DIR}/ui/*.cpp ${PROJECT_SOURCE_DIR}/ui/*.h
    ${PROJECT_SOURCE_DIR}/cli/*.cpp ${PROJECT_SOURCE_DIR}/cli/*.h
    ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)
  foreach(_file IN LISTS _present)
    if(NOT _file IN_LIST _listed)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_file})
      message(FATAL_ERROR "${_rel} is in no target: name it in its folder's CMakeLists.txt")
    endif()
  endforeach()
endfunction()

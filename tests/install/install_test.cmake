# Run by CTest: cmake -DBUILD_DIR=... -DPREFIX=... -DEXAMPLE=... -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
if(WIN32)
  set(suffix ".exe")
endif()
foreach(installed bin/zu32${suffix} bin/zu32dis${suffix} share/man/man1/zu32.1)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/zu32${suffix}" --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^zu32 4\\.50\\.20 \\(")
  message(FATAL_ERROR "installed zu32 --version: exit ${result}, printed '${version}'")
endif()

# The installed program compiles the example, and zu32dis reads the result.
set(work "${PREFIX}/work")
file(MAKE_DIRECTORY "${work}")
file(COPY "${EXAMPLE}" DESTINATION "${work}")
get_filename_component(name "${EXAMPLE}" NAME_WE)
execute_process(COMMAND "${PREFIX}/bin/zu32${suffix}" -q "${name}.s"
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${work}/${name}.mac")
  message(FATAL_ERROR "installed zu32 did not compile ${name}.s: exit ${result}\n${output}")
endif()
execute_process(COMMAND "${PREFIX}/bin/zu32dis${suffix}" "${work}/${name}.mac"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installed zu32dis failed on ${name}.mac: exit ${result}")
endif()

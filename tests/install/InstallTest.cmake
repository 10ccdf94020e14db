# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# checks the installation as a user and an embedding project see it:
#  - the programs, the library, its header and package, the examples and
#    the manuals are where an installation puts them;
#  - a program of another project finds the package with find_package(vorn),
#    links vorn::vorn and evaluates an example script through
#    VORN_EvalScriptFile;
#  - the installed vorn and vornr run that script from the prefix with an
#    empty environment, and all three write the same probability.
# Usage: cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -P InstallTest.cmake

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

include(GNUInstallDirs)
foreach(file
    bin/vorn bin/vornr bin/ZELK
    ${CMAKE_INSTALL_LIBDIR}/libvorn.so
    ${CMAKE_INSTALL_LIBDIR}/cmake/vorn/vornConfig.cmake
    ${CMAKE_INSTALL_LIBDIR}/cmake/vorn/vornConfigVersion.cmake
    include/vorn/VORNEntry.h
    share/vorn/examples/analysis.xml share/vorn/examples/cooling.xml
    share/doc/vorn/README.md share/doc/vorn/models.md)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)

# Each program runs the example in a folder of its own, with nothing in its
# environment that could lead it to the library.
foreach(program consumer vorn vornr)
  if(program STREQUAL "consumer")
    set(path ${WORK_DIR}/consumer/consumer)
  else()
    set(path ${prefix}/bin/${program})
  endif()
  set(folder ${WORK_DIR}/run-${program})
  file(COPY ${prefix}/share/vorn/examples/ DESTINATION ${folder})
  execute_process(COMMAND env -i ${path} analysis.xml WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} analysis.xml failed (${status}):\n${output}")
  endif()
  file(READ ${folder}/analysis-probability.txt probability)
  if(NOT probability STREQUAL "top-event\tmission-time\tprobability\nloss-of-cooling\t8760\t0.112719\n")
    message(FATAL_ERROR "${program} wrote another probability:\n${probability}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

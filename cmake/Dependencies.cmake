# Every outside library, found on the system; a missing one stops configuration with the
# Debian package that provides it. scripts/setup installs them all.

find_package(PkgConfig)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config not found: install the Debian package pkg-config")
endif()
find_package(Threads REQUIRED)

macro(scrivly_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package ${package} (scripts/setup does this)")
endmacro()

# The file the loader opens at run time for a library found to link against (the first of a
# list of paths or imported targets): the library itself, or for a stub of Apple's SDK (.tbd) the
# install name it gives (a library of the system's cache).
function(scrivly_runtime_file out libraries)
  list(GET libraries 0 library)
  set(file "${library}")
  if(TARGET "${library}")
    get_target_property(file "${library}" LOCATION)
  endif()
  if(file MATCHES "\\.tbd$")
    file(STRINGS "${file}" install_name REGEX "^install-name:" LIMIT_COUNT 1)
    string(REGEX REPLACE "^install-name:[ ]*'?([^']*)'?.*$" "\\1" file "${install_name}")
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

# A target that gives only a library's headers, as scrivly::<name>_headers: the library itself
# is opened at run time or not needed.
function(scrivly_headers_target name)
  add_library(scrivly_${name}_headers INTERFACE)
  target_include_directories(scrivly_${name}_headers SYSTEM INTERFACE ${ARGN})
  add_library(scrivly::${name}_headers ALIAS scrivly_${name}_headers)
endfunction()

# pkg-config modules become IMPORTED targets scrivly::<name>.
function(scrivly_pkg name module package)
  pkg_check_modules(${name} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${name}_FOUND)
    scrivly_missing("${module}" "${package}")
  endif()
  add_library(scrivly::${name} ALIAS PkgConfig::${name})
endfunction()

scrivly_pkg(utf8proc libutf8proc libutf8proc-dev)
scrivly_pkg(unibreak libunibreak libunibreak-dev)
scrivly_pkg(re2 re2 libre2-dev)
scrivly_pkg(gumbo gumbo libgumbo-dev)

find_path(ASIO_INCLUDE_DIR asio.hpp)
if(NOT ASIO_INCLUDE_DIR)
  scrivly_missing("Asio" libasio-dev)
endif()
add_library(scrivly_asio INTERFACE)
target_include_directories(scrivly_asio SYSTEM INTERFACE "${ASIO_INCLUDE_DIR}")
# Asio picks aligned_alloc/free for its recycled allocations (coroutine frames among them) only
# when a standard header came before it, so translation units would disagree on how a frame is
# freed. One choice for every unit: operator new and delete.
target_compile_definitions(scrivly_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
target_link_libraries(scrivly_asio INTERFACE Threads::Threads)
add_library(scrivly::asio ALIAS scrivly_asio)

# libcurl is opened when first needed (platform/net): its headers only, and the file to open.
find_package(CURL QUIET)
if(NOT CURL_FOUND)
  scrivly_missing("libcurl" libcurl4-openssl-dev)
endif()
scrivly_headers_target(curl ${CURL_INCLUDE_DIRS})
scrivly_runtime_file(SCRIVLY_CURL_LIBRARY "${CURL_LIBRARIES}")
find_package(nlohmann_json 3.11 QUIET)
if(NOT nlohmann_json_FOUND)
  scrivly_missing("nlohmann::json" nlohmann-json3-dev)
endif()
find_package(zstd QUIET)
if(NOT zstd_FOUND)
  scrivly_missing("zstd" libzstd-dev)
endif()

# The Node-API headers come from npm (node_modules), never from a system Node installation.
set(SCRIVLY_NODE_MODULES "${CMAKE_SOURCE_DIR}/node_modules")
find_path(NODE_API_INCLUDE_DIR node_api.h PATHS "${SCRIVLY_NODE_MODULES}/node-api-headers/include" NO_DEFAULT_PATH)
find_path(NODE_ADDON_API_INCLUDE_DIR napi.h PATHS "${SCRIVLY_NODE_MODULES}/node-addon-api" NO_DEFAULT_PATH)
if(NOT NODE_API_INCLUDE_DIR OR NOT NODE_ADDON_API_INCLUDE_DIR)
  message(FATAL_ERROR "node-api-headers or node-addon-api not found in ${SCRIVLY_NODE_MODULES}: run npm ci (scripts/setup does this)")
endif()

if(SCRIVLY_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    scrivly_missing("GoogleTest" libgtest-dev)
  endif()
  include(GoogleTest)
  # Debian builds cpp-httplib as a shared library.
  scrivly_pkg(httplib cpp-httplib libcpp-httplib-dev)
endif()

# Pieces Debian 12 lacks, fetched into the build folder by scripts/third-party (scripts/setup runs
# it; configuring runs it too when they are missing): ONNX Runtime's C API headers and miniaudio's
# header from Debian trixie, and ONNX Runtime's shared library from npm, beside the add-on; on
# macOS also the Debian packages the speech front end's data comes from.
set(SCRIVLY_THIRD_PARTY_DIR "${CMAKE_BINARY_DIR}/third-party")
if(APPLE)
  set(SCRIVLY_ORT_LIBRARY_NAME "libonnxruntime.1.22.0.dylib")
else()
  set(SCRIVLY_ORT_LIBRARY_NAME "libonnxruntime.so.1")
endif()
set(SCRIVLY_ORT_INCLUDE_DIR "${SCRIVLY_THIRD_PARTY_DIR}/ort/usr/include/onnxruntime")
set(SCRIVLY_ORT_LIBRARY "${CMAKE_BINARY_DIR}/${SCRIVLY_ORT_LIBRARY_NAME}")
set(SCRIVLY_MINIAUDIO_INCLUDE_DIR "${SCRIVLY_THIRD_PARTY_DIR}/miniaudio/usr/include")
if(NOT EXISTS "${SCRIVLY_ORT_INCLUDE_DIR}/onnxruntime_c_api.h" OR NOT EXISTS "${SCRIVLY_ORT_LIBRARY}"
   OR NOT EXISTS "${SCRIVLY_MINIAUDIO_INCLUDE_DIR}/miniaudio.h"
   OR (APPLE AND NOT EXISTS "${SCRIVLY_THIRD_PARTY_DIR}/jieba"))
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/third-party" "${CMAKE_BINARY_DIR}" RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "ONNX Runtime or miniaudio could not be fetched: run scripts/third-party ${CMAKE_BINARY_DIR}")
  endif()
endif()

# Nothing links the library: platform/onnx opens it at first use, by its path in the build folder.
scrivly_headers_target(onnxruntime "${SCRIVLY_ORT_INCLUDE_DIR}")

scrivly_headers_target(miniaudio "${SCRIVLY_MINIAUDIO_INCLUDE_DIR}")

# espeak-ng is opened at first use (platform/espeak): its headers only, and the file to open.
pkg_check_modules(espeak_ng QUIET espeak-ng)
if(NOT espeak_ng_FOUND)
  scrivly_missing("espeak-ng" libespeak-ng-dev)
endif()
scrivly_headers_target(espeak_ng ${espeak_ng_INCLUDE_DIRS})
scrivly_runtime_file(SCRIVLY_ESPEAK_LIBRARY "${espeak_ng_LINK_LIBRARIES}")

# The engine's libraries for the browser build, built with emcc into a prefix by
# scripts/web-setup: the same targets the desktop build finds on the system, made here from the
# static archives in that prefix.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "PW_WEB builds with emscripten: configure with emcmake (scripts/web does)")
endif()
set(PW_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH "the libraries built by scripts/web-setup")
# The asset pack is made by the native build's generator; the page carries a copy of it.
set(PW_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "the asset pack the page preloads")
# nlohmann_json is headers only: the system's copy is used as it is.
set(PW_WEB_JSON_INCLUDE "/usr/include" CACHE PATH "the folder holding nlohmann/json.hpp")

foreach(lib z png16 pixman-1 freetype pugixml)
  if(NOT EXISTS "${PW_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "${PW_WEB_PREFIX}/lib/lib${lib}.a is missing: run scripts/web-setup")
  endif()
endforeach()
if(NOT EXISTS "${PW_WEB_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${PW_WEB_JSON_INCLUDE}")
endif()

# Only nlohmann's own folder is put on the path: the rest of /usr/include is the host's.
set(PW_WEB_JSON_DIR "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${PW_WEB_JSON_DIR}")
file(CREATE_LINK "${PW_WEB_JSON_INCLUDE}/nlohmann" "${PW_WEB_JSON_DIR}/nlohmann" SYMBOLIC)

add_library(pw_web_libraries INTERFACE)
target_include_directories(pw_web_libraries SYSTEM INTERFACE
  "${PW_WEB_PREFIX}/include" "${PW_WEB_PREFIX}/include/pixman-1" "${PW_WEB_PREFIX}/include/freetype2"
  "${PW_WEB_JSON_DIR}")
target_link_libraries(pw_web_libraries INTERFACE
  "${PW_WEB_PREFIX}/lib/libpixman-1.a" "${PW_WEB_PREFIX}/lib/libpng16.a" "${PW_WEB_PREFIX}/lib/libfreetype.a"
  "${PW_WEB_PREFIX}/lib/libpugixml.a" "${PW_WEB_PREFIX}/lib/libz.a")
# Reals are written and read through the C library there (no floating-point charconv).
target_compile_definitions(pw_web_libraries INTERFACE PW_PORTABLE_REALS=1)
set(PW_ENGINE_LIBS pw_web_libraries)

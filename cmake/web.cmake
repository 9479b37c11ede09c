# The browser build's libraries: emscripten's SDL audio and the C libraries scripts/install-web-deps
# built for wasm under QW_WEB_DEPS, as the same imported targets the desktop build takes from
# pkg-config. The program is compiled against the SDL 1.2 headers (from Debian's source package,
# as on the desktop); the browser's media layer in src/shell/web implements what it calls.
set(QW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "the wasm libraries' prefix")
if(NOT EXISTS "${QW_WEB_DEPS}/lib/libopenmpt.a")
  message(FATAL_ERROR "No wasm libraries in ${QW_WEB_DEPS}: run scripts/install-web-deps (make web does)")
endif()

# The engine's SSE2 kernels run on WebAssembly's 128-bit vectors, which emscripten maps them to.
add_compile_options(-msimd128 -msse2)
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

# The SDL 1.2 headers must come before emscripten's own SDL headers, which the compiler searches
# as system headers: they are plain include folders here, as pkg-config gives them on the desktop.
function(qw_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::${name} INTERFACE ${ARG_INCLUDES})
  target_link_libraries(PkgConfig::${name} INTERFACE ${ARG_LIBS})
endfunction()

set(dir ${QW_WEB_DEPS})
qw_web_library(SDL INCLUDES ${dir}/include/sdl12 ${dir}/include/sdl12/SDL)
qw_web_library(PNG INCLUDES ${dir}/include LIBS ${dir}/lib/libpng.a ${dir}/lib/libz.a)
qw_web_library(JPEG INCLUDES ${dir}/include LIBS ${dir}/lib/libjpeg.a)
qw_web_library(FREETYPE INCLUDES ${dir}/include/freetype2 LIBS ${dir}/lib/libfreetype.a ${dir}/lib/libz.a)
qw_web_library(OPENMPT INCLUDES ${dir}/include LIBS ${dir}/lib/libopenmpt.a)

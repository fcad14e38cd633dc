# System libraries, all from Debian packages (see scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)

# Debian's TinyXML 2.6 ships no pkg-config file; its header already defines TIXML_USE_STL.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(kv_tinyxml INTERFACE)
target_include_directories(kv_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(kv_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(kv_tinyxml INTERFACE TIXML_USE_STL)

if(KV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The audio tests encode their own small OGG files.
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
endif()
if(KV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

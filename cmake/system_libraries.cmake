# The system's libraries the program links: zlib (the CRC-32), minizip (an
# archive's directory), inih (the profile) and Hunspell (the spelling check).
# Each becomes a target of its own: tarvik::zlib, tarvik::minizip,
# tarvik::inih, tarvik::hunspell.
#
# By default they are the shared libraries found through pkg-config, as a
# distribution ships them, so that a security update of one reaches the
# program. TARVIK_STATIC_DEPS links their static libraries instead, and the
# C++ runtime with them (see src/app): the program then loads only the C
# library and terminfo at start (bench/README.md, "Command line").
option(TARVIK_STATIC_DEPS "Link zlib, minizip, inih, Hunspell and the C++ runtime statically" OFF)

if(TARVIK_STATIC_DEPS)
  function(tarvik_static_library name header archive)
    find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${name}_ARCHIVE NAMES ${archive} REQUIRED)
    add_library(tarvik::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(tarvik::${name} PROPERTIES
      IMPORTED_LOCATION ${${name}_ARCHIVE}
      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${${name}_INCLUDE_DIR})
  endfunction()
  tarvik_static_library(zlib zlib.h libz.a)
  tarvik_static_library(minizip minizip/unzip.h libminizip.a)
  tarvik_static_library(inih ini.h libinih.a)
  tarvik_static_library(hunspell hunspell/hunspell.hxx "libhunspell-1.7.a;libhunspell.a")
  # minizip's archive needs zlib's after it on the link line.
  set_target_properties(tarvik::minizip PROPERTIES INTERFACE_LINK_LIBRARIES tarvik::zlib)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TARVIK_ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
  pkg_check_modules(TARVIK_MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
  pkg_check_modules(TARVIK_INIH REQUIRED IMPORTED_TARGET GLOBAL inih)
  pkg_check_modules(TARVIK_HUNSPELL REQUIRED IMPORTED_TARGET GLOBAL hunspell)
  add_library(tarvik::zlib ALIAS PkgConfig::TARVIK_ZLIB)
  add_library(tarvik::minizip ALIAS PkgConfig::TARVIK_MINIZIP)
  add_library(tarvik::inih ALIAS PkgConfig::TARVIK_INIH)
  add_library(tarvik::hunspell ALIAS PkgConfig::TARVIK_HUNSPELL)
endif()

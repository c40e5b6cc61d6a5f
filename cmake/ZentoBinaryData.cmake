# The one compiled-in resource: the splash image. Generated at configure time
# from Resources/Images so that no external resource compiler is needed.
set(_zento_bd_dir "${CMAKE_BINARY_DIR}/generated/BinaryData")
set(_zento_splash "${PROJECT_SOURCE_DIR}/Resources/Images/splash.png")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_zento_splash}")

file(READ "${_zento_splash}" _zento_hex HEX)
file(SIZE "${_zento_splash}" ZENTO_SPLASH_SIZE)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," ZENTO_SPLASH_BYTES "${_zento_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " ZENTO_SPLASH_BYTES "${ZENTO_SPLASH_BYTES}")

configure_file("${PROJECT_SOURCE_DIR}/cmake/BinaryData.h.in" "${_zento_bd_dir}/BinaryData.h" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/cmake/BinaryData.cpp.in" "${_zento_bd_dir}/BinaryData.cpp" @ONLY)

add_library(zento_binarydata STATIC "${_zento_bd_dir}/BinaryData.cpp")
target_include_directories(zento_binarydata PUBLIC "${_zento_bd_dir}")

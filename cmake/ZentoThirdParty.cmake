pkg_check_modules(ZENTO_FLAC REQUIRED IMPORTED_TARGET flac)
pkg_check_modules(ZENTO_AV REQUIRED libavcodec libavutil libavformat)
pkg_check_modules(ZENTO_SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(ZENTO_UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# Onset strength for the tempo estimate of the editing aids. Only its headers
# are used at build time: the library (which brings FFmpeg's) is loaded when a
# tempo is first estimated.
pkg_check_modules(ZENTO_AUBIO REQUIRED aubio)
add_library(zento_aubio_headers INTERFACE)
target_include_directories(zento_aubio_headers INTERFACE ${ZENTO_AUBIO_INCLUDE_DIRS})
# Ejecting drives: UDisks2 over the system bus, through GLib's GDBus.
pkg_check_modules(ZENTO_GIO REQUIRED IMPORTED_TARGET gio-2.0)
# The interface faces are read from their font files (font collections included).
pkg_check_modules(ZENTO_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Installed faces, and the one that has a glyph the interface face lacks, come from fontconfig.
pkg_check_modules(ZENTO_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Only the header of libmpg123 is used at build time; the library is loaded at run time.
find_path(ZENTO_MPG123_INCLUDE_DIR mpg123.h REQUIRED)
add_library(zento_mpg123_headers INTERFACE)
target_include_directories(zento_mpg123_headers INTERFACE "${ZENTO_MPG123_INCLUDE_DIR}")

# The same for libavcodec, libavutil and libavformat: with their dependencies
# they are some two hundred libraries, loaded only when a decoder needs them.
add_library(zento_av_headers INTERFACE)
target_include_directories(zento_av_headers INTERFACE ${ZENTO_AV_INCLUDE_DIRS})
target_compile_options(zento_av_headers INTERFACE ${ZENTO_AV_CFLAGS_OTHER})

# Backups deflate whole small entries with libdeflate on every core.
pkg_check_modules(ZENTO_DEFLATE REQUIRED IMPORTED_TARGET libdeflate)

# What "cmake --install" puts under the prefix: the programs, their resources
# (found through AppInfo::installedDataDir) and the desktop's files: launcher,
# AppStream metainfo, icons, man pages and bash completion.
install(TARGETS zento8-sample-manager zento8 RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/${ZENTO_BUNDLE_ID}"
        PATTERN "Linux" EXCLUDE)

set(_linux "${PROJECT_SOURCE_DIR}/Resources/Linux")
install(FILES "${_linux}/${ZENTO_BUNDLE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# Software centres show the release of VERSION; SOURCE_DATE_EPOCH fixes its
# date for reproducible packages.
set(ZENTO_SCREENSHOTS_URL "https://www.orvelle.com/zento8/manual/images" CACHE STRING
    "Web folder of the manual's screenshots, named in the AppStream metainfo")
string(TIMESTAMP ZENTO_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${_linux}/${ZENTO_BUNDLE_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/generated/${ZENTO_BUNDLE_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/${ZENTO_BUNDLE_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

install(FILES "${_linux}/icons/${ZENTO_BUNDLE_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(_size 16 22 24 32 48 64 128 256 512)
    install(FILES "${_linux}/icons/${_size}x${_size}/${ZENTO_BUNDLE_ID}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()

install(FILES "${_linux}/man/zento8.1" "${_linux}/man/zento8-sample-manager.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${_linux}/completion/zento8" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

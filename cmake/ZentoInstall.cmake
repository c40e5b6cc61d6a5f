install(TARGETS zento8-sample-manager zento8 RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/${ZENTO_BUNDLE_ID}"
        PATTERN "Linux" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/Resources/Linux/${ZENTO_BUNDLE_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/Resources/Images/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps"
        RENAME "${ZENTO_BUNDLE_ID}.png")

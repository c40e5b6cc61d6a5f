# What the application package's information dictionary holds on macOS.
set(ZENTO_APP_NAME "ZENTO-8 Sample Manager")
set(ZENTO_APP_VERSION "${ZENTO_VERSION_FULL}")
set(ZENTO_APP_COPYRIGHT "Copyright (C) 2026 Orvelle. Licensed under the GNU GPL v3 or later.")
set(ZENTO_BUNDLE_ID "com.orvelle.zento8samplemanager")
set(ZENTO_APP_EXECUTABLE "zento8-sample-manager")
# Web addresses are build configuration; empty keeps the features that use them off.
set(ZENTO_LOG_SERVICE_URL "" CACHE STRING "Usage-log service address (empty: off)")
set(ZENTO_UPDATE_INFO_URL "" CACHE STRING "Update description address (empty: off)")
set(ZENTO_WEB_MANUAL_URL "" CACHE STRING "Web manual address")
set(ZENTO_WEB_PRIVACY_URL "" CACHE STRING "Privacy policy address")

configure_file("${CMAKE_CURRENT_LIST_DIR}/AppInfo.h.in"
               "${CMAKE_BINARY_DIR}/generated/AppInfo/common/AppInfo.h" @ONLY)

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
# The usage log's keys only obscure its files; they are not secrets. The
# credentials of the log service are given enciphered (hex of the Blowfish
# block under the credentials key); without them nothing is uploaded.
set(ZENTO_USAGE_LOG_FILE_KEY "ZentoUsageLog" CACHE STRING "13-letter key that obscures the usage-log files")
set(ZENTO_LOG_CREDENTIALS_KEY "ZentoLogService" CACHE STRING "15-byte key of the enciphered log-service credentials")
set(ZENTO_LOG_SERVICE_CREDENTIALS "" CACHE STRING "Enciphered log-service credentials as hex (empty: no upload)")

configure_file("${CMAKE_CURRENT_LIST_DIR}/AppInfo.h.in"
               "${CMAKE_BINARY_DIR}/generated/AppInfo/common/AppInfo.h" @ONLY)

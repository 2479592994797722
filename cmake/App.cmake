# zcti4: the program. Everything but main() lives in zcti4core so tests can link it.
zcti_collect_sources(APP_SOURCES app gui/settings gui/mainwindow gui/widgets gui/phone gui/apiserver updater resources)
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
add_library(zcti4core STATIC ${APP_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(zcti4core PUBLIC
  ${PROJECT_SOURCE_DIR}/app
  ${PROJECT_SOURCE_DIR}/gui/settings
  ${PROJECT_SOURCE_DIR}/gui/mainwindow
  ${PROJECT_SOURCE_DIR}/gui/widgets
  ${PROJECT_SOURCE_DIR}/gui/phone
  ${PROJECT_SOURCE_DIR}/gui/apiserver
  ${PROJECT_SOURCE_DIR}/updater)
target_link_libraries(zcti4core PUBLIC linkora tal mvframework
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Sql Qt5::Concurrent Qt5::Multimedia Qt5::MultimediaWidgets)
zcti_use_pch(zcti4core)

add_executable(zcti4 ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(zcti4 PRIVATE zcti4core)

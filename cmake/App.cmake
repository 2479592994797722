# zcti4: the program. Everything but main() lives in zcti4core so tests can link it.
zcti_collect_sources(APP_SOURCES app gui/settings gui/mainwindow gui/widgets gui/phone gui/apiserver updater resources)
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")

# Roboto comes from the system's font package (fonts-roboto-unhinted) when it is
# installed; without it the program runs with the system font.
set(ZCTI_ROBOTO_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF" CACHE PATH "Folder of the Roboto TTF files")
if(EXISTS "${ZCTI_ROBOTO_DIR}/Roboto-Regular.ttf" AND EXISTS "${ZCTI_ROBOTO_DIR}/Roboto-Light.ttf"
   AND EXISTS "${ZCTI_ROBOTO_DIR}/Roboto-Bold.ttf")
  set(ZCTI_FONTS_QRC ${CMAKE_BINARY_DIR}/generated/fonts.qrc)
  file(CONFIGURE OUTPUT ${ZCTI_FONTS_QRC} CONTENT [[<!DOCTYPE RCC><RCC version="1.0">
<qresource prefix="/fonts">
  <file alias="roboto">${ZCTI_ROBOTO_DIR}/Roboto-Regular.ttf</file>
  <file alias="roboto-light">${ZCTI_ROBOTO_DIR}/Roboto-Light.ttf</file>
  <file alias="roboto-bold">${ZCTI_ROBOTO_DIR}/Roboto-Bold.ttf</file>
</qresource>
</RCC>
]])
  list(APPEND APP_SOURCES ${ZCTI_FONTS_QRC})
else()
  message(STATUS "Roboto fonts not found in ${ZCTI_ROBOTO_DIR}: zcti4 uses the system font")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/PbxCa.cmake)
zcti_pbx_ca_qrc(ZCTI_PBX_CA_QRC)
list(APPEND APP_SOURCES ${ZCTI_PBX_CA_QRC})

include(${PROJECT_SOURCE_DIR}/cmake/Images.cmake)
zcti_built_images(ZCTI_BUILT_RESOURCES)

# Compiled resources go into every program that links zcti4core as objects of
# its own: in the static library nothing references them and the linker would
# drop them.
set(APP_RESOURCES ${APP_SOURCES})
list(FILTER APP_RESOURCES INCLUDE REGEX "\\.qrc$")
list(FILTER APP_SOURCES EXCLUDE REGEX "\\.qrc$")
add_library(zcti4_resources OBJECT ${APP_RESOURCES} ${ZCTI_BUILT_RESOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(zcti4_resources PRIVATE Qt5::Core)

add_library(zcti4core STATIC ${APP_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_sources(zcti4core INTERFACE $<TARGET_OBJECTS:zcti4_resources>)
target_include_directories(zcti4core PUBLIC
  ${PROJECT_SOURCE_DIR}/app
  ${PROJECT_SOURCE_DIR}/gui/settings
  ${PROJECT_SOURCE_DIR}/gui/mainwindow
  ${PROJECT_SOURCE_DIR}/gui/widgets
  ${PROJECT_SOURCE_DIR}/gui/phone
  ${PROJECT_SOURCE_DIR}/gui/apiserver
  ${PROJECT_SOURCE_DIR}/updater
  # ZPGui.h derives from its form class.
  ${CMAKE_CURRENT_BINARY_DIR}/zcti4core_autogen/include)
# The CTI password lives in the OS credential store.
find_package(Qt5Keychain REQUIRED)
target_link_libraries(zcti4core PUBLIC linkora tal mvframework Qt5Keychain::Qt5Keychain
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Sql Qt5::Concurrent Qt5::Multimedia Qt5::MultimediaWidgets)
zcti_use_pch(zcti4core)

add_executable(zcti4 ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(zcti4 PRIVATE zcti4core)
set(ZCTI_UPDATE_HOST "updates.zeltrona.example" CACHE STRING "Host of the default update server")
target_compile_definitions(zcti4 PRIVATE ZCTI_UPDATE_HOST="${ZCTI_UPDATE_HOST}")

# The licence agreements ship beside the program.
set(ZCTI_EULA_OUTPUTS)
foreach(eula ZCTI_EULA_ITA.txt ZCTI_EULA_ENG.txt)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${eula}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${eula} ${CMAKE_CURRENT_BINARY_DIR}/${eula}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${eula}
    VERBATIM)
  list(APPEND ZCTI_EULA_OUTPUTS ${CMAKE_CURRENT_BINARY_DIR}/${eula})
endforeach()
add_custom_target(zcti4_eula ALL DEPENDS ${ZCTI_EULA_OUTPUTS})
add_dependencies(zcti4 zcti4_eula)

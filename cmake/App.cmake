# zcti4: the program. Everything but main() lives in zcti4core so tests can link it.
# Each source folder lists its own files (target_sources on zcti4core; app/ adds
# main.cpp to zcti4, resources/ its .qrc files to zcti4_resources).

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
else()
  message(STATUS "Roboto fonts not found in ${ZCTI_ROBOTO_DIR}: zcti4 uses the system font")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/PbxCa.cmake)
zcti_pbx_ca_qrc(ZCTI_PBX_CA_QRC)
zcti_test_pbx_ca_qrc(ZCTI_TEST_PBX_CA_QRC ZCTI_TEST_PBX_CA)

include(${PROJECT_SOURCE_DIR}/cmake/Images.cmake)
zcti_built_images(ZCTI_BUILT_RESOURCES)

# Compiled resources go into every program that links zcti4core as objects of
# its own: in the static library nothing references them and the linker would
# drop them.
add_library(zcti4_resources OBJECT ${ZCTI_FONTS_QRC} ${ZCTI_BUILT_RESOURCES})
target_link_libraries(zcti4_resources PRIVATE Qt5::Core)
# The PBX CAs: the real ones in every program, unless the program sets
# ZCTI_TEST_PBX_CA, which gives it the test root CA instead (end-to-end tests
# of the real program against the fake CTI server).
add_library(zcti4_pbxca OBJECT ${ZCTI_PBX_CA_QRC})
add_library(zcti4_testpbxca OBJECT ${ZCTI_TEST_PBX_CA_QRC})
target_link_libraries(zcti4_pbxca PRIVATE Qt5::Core)
target_link_libraries(zcti4_testpbxca PRIVATE Qt5::Core)

add_library(zcti4core STATIC)
target_sources(zcti4core INTERFACE $<TARGET_OBJECTS:zcti4_resources>
  $<IF:$<BOOL:$<TARGET_PROPERTY:ZCTI_TEST_PBX_CA>>,$<TARGET_OBJECTS:zcti4_testpbxca>,$<TARGET_OBJECTS:zcti4_pbxca>>)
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

add_executable(zcti4)
target_link_libraries(zcti4 PRIVATE zcti4core)
set(ZCTI_UPDATE_HOST "updates.zeltrona.example" CACHE STRING "Host of the default update server")
target_compile_definitions(zcti4 PRIVATE ZCTI_UPDATE_HOST="${ZCTI_UPDATE_HOST}")

# The same program trusting the test PBX CA, beside zcti4 so it finds the
# licence files; only the end-to-end tests run it.
add_executable(zcti4_testpbx)
set_target_properties(zcti4_testpbx PROPERTIES ZCTI_TEST_PBX_CA ON)
target_link_libraries(zcti4_testpbx PRIVATE zcti4core)
target_compile_definitions(zcti4_testpbx PRIVATE ZCTI_UPDATE_HOST="${ZCTI_UPDATE_HOST}")

foreach(dir app gui/settings gui/mainwindow gui/widgets gui/phone gui/apiserver updater resources)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
  endif()
endforeach()

# The licence agreements ship beside the program.
set(ZCTI_EULA_OUTPUTS)
foreach(eula ZCTI_EULA_ITA.txt ZCTI_EULA_ENG.txt ZCTI_EULA_ESP.txt)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${eula}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${eula} ${CMAKE_CURRENT_BINARY_DIR}/${eula}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${eula}
    VERBATIM)
  list(APPEND ZCTI_EULA_OUTPUTS ${CMAKE_CURRENT_BINARY_DIR}/${eula})
endforeach()
add_custom_target(zcti4_eula ALL DEPENDS ${ZCTI_EULA_OUTPUTS})
add_dependencies(zcti4 zcti4_eula)
add_dependencies(zcti4_testpbx zcti4_eula)

zcti_no_ascii_casts(zcti4_resources zcti4_pbxca zcti4_testpbxca zcti4core zcti4 zcti4_testpbx)

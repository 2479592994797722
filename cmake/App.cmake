# zcti4: the program. Everything but main() lives in zcti4core and the libraries
# of the floors below it, so tests can link it. Each source folder lists its own
# files (target_sources on its floor's library; app/ adds main.cpp to zcti4,
# resources/ its .qrc files to zcti4_resources).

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

# The program's folders, one static library a floor: each has its own folder on
# its include path and reaches the floors below through its links. Every floor
# shares the precompiled header of the lowest, so all are compiled with the same
# definitions: the libraries and Qt modules of the whole program come in there.
add_library(zcti4_base STATIC)
target_include_directories(zcti4_base PUBLIC ${PROJECT_SOURCE_DIR}/gui/base)
# The CTI password lives in the OS credential store.
find_package(Qt5Keychain REQUIRED)
target_link_libraries(zcti4_base PUBLIC linkora tal mvframework Qt5Keychain::Qt5Keychain
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Sql Qt5::Concurrent)
zcti_use_pch(zcti4_base)

# The start-up configuration record stays in app/; the windows below it read it
# through a folder that holds its forwarding header alone.
set(ZCTI_CONFIG_PUBLIC_DIR ${PROJECT_BINARY_DIR}/include/zcticonfig)
zcti_forwarding_headers(${ZCTI_CONFIG_PUBLIC_DIR} ${PROJECT_SOURCE_DIR}/app ZctiConfig.h)
add_library(zcti4_config INTERFACE)
target_include_directories(zcti4_config INTERFACE ${ZCTI_CONFIG_PUBLIC_DIR})

# zcti_program_floor(<target> <folder> <floors below...>): a floor's library.
# The forms' headers (ui_*.h) land in its autogen folder, which the headers
# of the folder include (ZPGui.h derives from its form class).
function(zcti_program_floor target folder)
  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/${folder}
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
  target_link_libraries(${target} PUBLIC ${ARGN})
  set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM zcti4_base)
endfunction()

zcti_program_floor(zcti4_settings gui/settings zcti4_base zcti4_config)
zcti_program_floor(zcti4_updater updater zcti4_base)
zcti_program_floor(zcti4_widgets gui/widgets zcti4_settings)
zcti_program_floor(zcti4_phone gui/phone zcti4_settings)
zcti_program_floor(zcti4_apiserver gui/apiserver zcti4_widgets)
zcti_program_floor(zcti4_mainwindow gui/mainwindow zcti4_apiserver zcti4_phone zcti4_updater)
zcti_program_floor(zcti4core app zcti4_mainwindow)
target_sources(zcti4core INTERFACE $<TARGET_OBJECTS:zcti4_resources>
  $<IF:$<BOOL:$<TARGET_PROPERTY:ZCTI_TEST_PBX_CA>>,$<TARGET_OBJECTS:zcti4_testpbxca>,$<TARGET_OBJECTS:zcti4_pbxca>>)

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

foreach(dir app gui/base gui/settings gui/mainwindow gui/widgets gui/phone gui/apiserver updater resources)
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

zcti_no_ascii_casts(zcti4_resources zcti4_pbxca zcti4_testpbxca zcti4_base zcti4_settings zcti4_updater zcti4_widgets
  zcti4_phone zcti4_apiserver zcti4_mainwindow zcti4core zcti4 zcti4_testpbx)

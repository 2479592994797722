# zcti_built_images(<out>): the pictures of :/images/ and the translations of
# :/languages/, made at build time and compiled into <out> (generated sources).
# The pictures are the project's own SVG drawings in resources/images/svg,
# rendered by rsvg-convert; the two animations and the background are put
# together by ffmpeg, the icon file by a small script. The translations are
# compiled by lrelease. Neither is stored compressed: the pictures are
# compressed already, and a translation stored as it is is read in place at
# start instead of being inflated into a copy first.
find_program(ZCTI_RSVG rsvg-convert REQUIRED)
find_program(ZCTI_FFMPEG ffmpeg REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_package(Qt5 REQUIRED COMPONENTS LinguistTools)

# Compiles FILES under PREFIX into the generated source <out>; RCC_ARGS choose the compression.
function(zcti_rcc out name prefix)
  cmake_parse_arguments(R "" "" "FILES;RCC_ARGS" ${ARGN})
  set(entries "")
  foreach(f IN LISTS R_FILES)
    get_filename_component(alias ${f} NAME)
    string(APPEND entries "  <file alias=\"${alias}\">${f}</file>\n")
  endforeach()
  set(qrc ${CMAKE_BINARY_DIR}/generated/${name}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n${entries}</qresource>\n</RCC>\n")
  set(cpp ${CMAKE_BINARY_DIR}/generated/qrc_${name}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt5::rcc -name ${name} ${R_RCC_ARGS} -o ${cpp} ${qrc}
    DEPENDS ${qrc} ${R_FILES} VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  set(${out} ${cpp} PARENT_SCOPE)
endfunction()

function(zcti_built_images out)
  set(src ${PROJECT_SOURCE_DIR}/resources/images/svg)
  set(dir ${CMAKE_BINARY_DIR}/generated/images)
  file(MAKE_DIRECTORY ${dir}/frames)
  file(GLOB svgs CONFIGURE_DEPENDS ${src}/*.svg)
  set(files)
  set(loader_frames)
  set(blink_frames)
  foreach(svg IN LISTS svgs)
    get_filename_component(name ${svg} NAME_WE)
    if(name MATCHES "^(loader|m_blinking_animation_15)_[0-9]+$" OR name STREQUAL "background")
      set(png ${dir}/frames/${name}.png)
    else()
      set(png ${dir}/${name}.png)
      list(APPEND files ${png})
    endif()
    add_custom_command(OUTPUT ${png} COMMAND ${ZCTI_RSVG} -o ${png} ${svg} DEPENDS ${svg} VERBATIM)
    if(name MATCHES "^loader_")
      list(APPEND loader_frames ${png})
    elseif(name MATCHES "^m_blinking_animation_15_")
      list(APPEND blink_frames ${png})
    endif()
  endforeach()

  set(palette "split[a][b]$<SEMICOLON>[a]palettegen[p]$<SEMICOLON>[b][p]paletteuse")
  add_custom_command(OUTPUT ${dir}/loader.gif
    COMMAND ${ZCTI_FFMPEG} -nostdin -loglevel error -y -framerate 10 -i ${dir}/frames/loader_%d.png
            -filter_complex ${palette} -loop 0 ${dir}/loader.gif
    DEPENDS ${loader_frames} VERBATIM)
  add_custom_command(OUTPUT ${dir}/m_blinking_animation_15.gif
    COMMAND ${ZCTI_FFMPEG} -nostdin -loglevel error -y -framerate 2 -i ${dir}/frames/m_blinking_animation_15_%d.png
            -filter_complex ${palette} -loop 0 ${dir}/m_blinking_animation_15.gif
    DEPENDS ${blink_frames} VERBATIM)
  add_custom_command(OUTPUT ${dir}/background.jpg
    COMMAND ${ZCTI_FFMPEG} -nostdin -loglevel error -y -i ${dir}/frames/background.png -q:v 3 ${dir}/background.jpg
    DEPENDS ${dir}/frames/background.png VERBATIM)
  add_custom_command(OUTPUT ${dir}/zeltronaCTI.icns
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/make_icns.py
            ${dir}/zeltronaCTI.png ${dir}/zeltronaCTI.icns
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make_icns.py ${dir}/zeltronaCTI.png VERBATIM)
  list(APPEND files ${dir}/loader.gif ${dir}/m_blinking_animation_15.gif ${dir}/background.jpg ${dir}/zeltronaCTI.icns)

  zcti_rcc(images_cpp images /images FILES ${files} RCC_ARGS -no-compress)

  set(ts ${PROJECT_SOURCE_DIR}/resources/translations/english.ts ${PROJECT_SOURCE_DIR}/resources/translations/spanish.ts)
  set_source_files_properties(${ts} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/generated/languages)
  qt5_add_translation(qm_files ${ts})
  # Qt's own texts for the three languages (Debian's qttranslations5-l10n).
  get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
  execute_process(COMMAND ${qmake} -query QT_INSTALL_TRANSLATIONS OUTPUT_VARIABLE qt_ts_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(lang it en es)
    if(NOT EXISTS ${qt_ts_dir}/qtbase_${lang}.qm)
      message(FATAL_ERROR "Qt's translations are missing (${qt_ts_dir}/qtbase_${lang}.qm): install qttranslations5-l10n")
    endif()
    list(APPEND qm_files ${qt_ts_dir}/qtbase_${lang}.qm)
  endforeach()
  zcti_rcc(languages_cpp languages /languages FILES ${qm_files} RCC_ARGS -no-compress)
  set(${out} ${images_cpp} ${languages_cpp} PARENT_SCOPE)
endfunction()

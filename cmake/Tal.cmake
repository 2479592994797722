# libtal: the voice engine (engine API, SIP, media, codecs).
zcti_collect_sources(TAL_SOURCES tal/engine tal/sip tal/media src/audio platform/usc)
add_library(tal_obj OBJECT ${TAL_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(tal_obj PUBLIC
  ${PROJECT_SOURCE_DIR}/tal/engine
  ${PROJECT_SOURCE_DIR}/tal/sip
  ${PROJECT_SOURCE_DIR}/tal/media
  ${PROJECT_SOURCE_DIR}/src/audio
  ${PROJECT_SOURCE_DIR}/platform/usc)
target_compile_definitions(tal_obj PRIVATE TAL_BUILD)
target_link_libraries(tal_obj PUBLIC tracewell Qt5::Core Qt5::Network)
set_target_properties(tal_obj PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(tal SHARED)
target_link_libraries(tal PUBLIC tal_obj)
set_target_properties(tal PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 4)

add_library(tal_static STATIC)
target_link_libraries(tal_static PUBLIC tal_obj)

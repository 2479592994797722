# libtal: the voice engine (engine API, SIP, media, codecs).
# Each source folder lists its own files in its CMakeLists.txt (target_sources on tal_obj).
add_library(tal_obj OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(tal_obj PUBLIC
  ${PROJECT_SOURCE_DIR}/tal/base
  ${PROJECT_SOURCE_DIR}/tal/engine
  ${PROJECT_SOURCE_DIR}/tal/sip
  ${PROJECT_SOURCE_DIR}/tal/media
  ${PROJECT_SOURCE_DIR}/src/audio
  ${PROJECT_SOURCE_DIR}/platform/usc)
target_compile_definitions(tal_obj PRIVATE TAL_BUILD)
zcti_no_ascii_casts(tal_obj)
zcti_use_pch(tal_obj)
target_link_libraries(tal_obj PUBLIC tracewell Qt5::Core Qt5::Network)
set_target_properties(tal_obj PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_subdirectory(${PROJECT_SOURCE_DIR}/src/audio/ilbc ${PROJECT_BINARY_DIR}/src/audio/ilbc)
foreach(dir src/audio platform/usc tal/media tal/sip tal/engine)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
  endif()
endforeach()

add_library(tal SHARED)
target_link_libraries(tal PUBLIC tal_obj)
set_target_properties(tal PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 4)

add_library(tal_static STATIC)
target_link_libraries(tal_static PUBLIC tal_obj)

# libtal: the voice engine (engine API, SIP, media, codecs), built as floors.
# One object library per floor, from the ground up; each has only its own folder
# as include path and links the floor below, so an include that runs back up
# does not compile. Each source folder lists its own files (target_sources on
# its floor).
set(TAL_FLOORS tal_base tal_audio tal_media tal_sip tal_engine)
foreach(floor IN LISTS TAL_FLOORS)
  add_library(${floor} OBJECT)
  target_compile_definitions(${floor} PRIVATE TAL_BUILD)
  zcti_no_ascii_casts(${floor})
  set_target_properties(${floor} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endforeach()
target_include_directories(tal_base PUBLIC ${PROJECT_SOURCE_DIR}/tal/base)
target_include_directories(tal_audio PUBLIC ${PROJECT_SOURCE_DIR}/src/audio ${PROJECT_SOURCE_DIR}/platform/usc)
target_include_directories(tal_media PUBLIC ${PROJECT_SOURCE_DIR}/tal/media)
target_include_directories(tal_sip PUBLIC ${PROJECT_SOURCE_DIR}/tal/sip)
target_include_directories(tal_engine PUBLIC ${PROJECT_SOURCE_DIR}/tal/engine)
# The floors share one precompiled header, which GCC takes only where the macros
# it reads are the same: the media floor's audio library brings -pthread
# (_REENTRANT), so every floor compiles with it.
target_compile_options(tal_base PUBLIC -pthread)
target_link_libraries(tal_base PUBLIC tracewell Qt5::Core Qt5::Network)
target_link_libraries(tal_audio PUBLIC tal_base)
target_link_libraries(tal_media PUBLIC tal_audio)
target_link_libraries(tal_sip PUBLIC tal_media)
target_link_libraries(tal_engine PUBLIC tal_sip)
zcti_use_pch(tal_base)
foreach(floor tal_audio tal_media tal_sip tal_engine)
  target_precompile_headers(${floor} REUSE_FROM tal_base)
endforeach()

# The headers that keep their upper folder although lower floors read them (the
# engine's settings, the SIP layer's network utilities), each reached through a
# forwarding header of its own, so nothing else of those folders is in reach.
set(TAL_UPWARD_DIR ${PROJECT_BINARY_DIR}/tal/upward)
zcti_forwarding_headers(${TAL_UPWARD_DIR} ${PROJECT_SOURCE_DIR}/tal engine/EngineSettings.h sip/NetworkUtils.h)
target_include_directories(tal_media PRIVATE ${TAL_UPWARD_DIR})
target_include_directories(tal_sip PRIVATE ${TAL_UPWARD_DIR})

add_subdirectory(${PROJECT_SOURCE_DIR}/src/audio/ilbc ${PROJECT_BINARY_DIR}/src/audio/ilbc)
foreach(dir tal/base src/audio platform/usc tal/media tal/sip tal/engine)
  add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
endforeach()

# The library's users see only the engine's facade and the value types it takes.
set(TAL_PUBLIC_DIR ${PROJECT_BINARY_DIR}/include/tal)
zcti_forwarding_headers(${TAL_PUBLIC_DIR} ${PROJECT_SOURCE_DIR}/tal
  engine/TALQtEngine.h base/TALLogConfig.h base/TalCallOptions.h base/TalEnums.h base/tal_global.h)

# Object libraries hand their objects only to a target that links them directly.
add_library(tal SHARED)
target_link_libraries(tal PRIVATE ${TAL_FLOORS} PUBLIC Qt5::Core)
# Its users keep compiling with -pthread, which reached them with the floors' flags:
# the tests' shared precompiled headers, made from the whole link closure, expect it.
target_compile_options(tal INTERFACE -pthread)
target_include_directories(tal INTERFACE $<BUILD_INTERFACE:${TAL_PUBLIC_DIR}>)
set_target_properties(tal PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 4)

# The same objects as a static library, with every floor's folder: the tests' way in.
add_library(tal_static STATIC)
target_link_libraries(tal_static PUBLIC ${TAL_FLOORS})

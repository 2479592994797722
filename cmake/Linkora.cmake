# liblinkora: the CTI protocol library (message model, parsers, session, features, chat).
# Each source folder lists its own files (target_sources on linkora_obj).
add_library(linkora_obj OBJECT)
target_include_directories(linkora_obj PUBLIC
  ${PROJECT_SOURCE_DIR}/linkora/protocol
  ${PROJECT_SOURCE_DIR}/linkora/session
  ${PROJECT_SOURCE_DIR}/linkora/features
  ${PROJECT_SOURCE_DIR}/linkora/xmpp)
target_compile_definitions(linkora_obj PRIVATE LINKORA_BUILD)
target_link_libraries(linkora_obj PUBLIC mvframework Qt5::Core Qt5::Network Qt5::Sql)
# libgsm has no pkg-config file: the voicemail downloader decodes GSM 06.10 with it.
find_path(GSM_INCLUDE_DIR gsm.h PATH_SUFFIXES gsm REQUIRED)
find_library(GSM_LIBRARY gsm REQUIRED)
target_include_directories(linkora_obj PRIVATE ${GSM_INCLUDE_DIR})
target_link_libraries(linkora_obj PUBLIC ${GSM_LIBRARY})
set_target_properties(linkora_obj PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
zcti_use_pch(linkora_obj)
foreach(dir linkora/protocol linkora/session linkora/features linkora/xmpp)
  add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
endforeach()

add_library(linkora SHARED)
target_link_libraries(linkora PUBLIC linkora_obj)
set_target_properties(linkora PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 4)

# The same objects as a static library, so tests can reach internal classes.
add_library(linkora_static STATIC)
target_link_libraries(linkora_static PUBLIC linkora_obj)

# liblinkora: the CTI protocol library (message model, parsers, session, features, chat).
# Its public API is linkora/protocol/ and Linkora.h with ChatMessage.h, which
# Linkora.h includes; the rest of session/, features/ and xmpp/ is private.
# Tests reach the private classes through linkora_static.
include(GNUInstallDirs)
set(LINKORA_PUBLIC_DIR ${PROJECT_BINARY_DIR}/include/linkora)
zcti_forwarding_headers(${LINKORA_PUBLIC_DIR} ${PROJECT_SOURCE_DIR}/linkora session/Linkora.h xmpp/ChatMessage.h)

# Each source folder lists its own files (target_sources on linkora_obj).
add_library(linkora_obj OBJECT)
set(LINKORA_PRIVATE_INCLUDE_DIRS
  ${PROJECT_SOURCE_DIR}/linkora/session
  ${PROJECT_SOURCE_DIR}/linkora/features
  ${PROJECT_SOURCE_DIR}/linkora/xmpp)
target_include_directories(linkora_obj
  PUBLIC ${PROJECT_SOURCE_DIR}/linkora/protocol ${LINKORA_PUBLIC_DIR}
  PRIVATE ${LINKORA_PRIVATE_INCLUDE_DIRS})
target_compile_definitions(linkora_obj PRIVATE LINKORA_BUILD)
zcti_no_ascii_casts(linkora_obj)
target_link_libraries(linkora_obj PUBLIC mvframework Qt5::Core Qt5::Network Qt5::Sql)
# libgsm has no pkg-config file: the voicemail downloader decodes GSM 06.10 with it.
find_path(GSM_INCLUDE_DIR gsm.h PATH_SUFFIXES gsm REQUIRED)
find_library(GSM_LIBRARY gsm REQUIRED)
target_include_directories(linkora_obj PRIVATE ${GSM_INCLUDE_DIR})
target_link_libraries(linkora_obj PUBLIC ${GSM_LIBRARY})
# The chat engine's XMPP client library.
pkg_check_modules(GLOOX REQUIRED IMPORTED_TARGET gloox)
target_link_libraries(linkora_obj PUBLIC PkgConfig::GLOOX)
set_target_properties(linkora_obj PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
zcti_use_pch(linkora_obj)
foreach(dir linkora/protocol linkora/session linkora/features linkora/xmpp)
  add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
endforeach()

# The library's users see its public API only; its framework copy stays inside.
add_library(linkora SHARED)
target_link_libraries(linkora PRIVATE linkora_obj PUBLIC Qt5::Core Qt5::Network)
target_include_directories(linkora INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/linkora/protocol>
  $<BUILD_INTERFACE:${LINKORA_PUBLIC_DIR}>
  $<INSTALL_INTERFACE:include/linkora>)
set_target_properties(linkora PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 4)
install(TARGETS linkora tracewell LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/linkora/protocol/ DESTINATION include/linkora FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/linkora/session/Linkora.h ${PROJECT_SOURCE_DIR}/linkora/xmpp/ChatMessage.h
  DESTINATION include/linkora)

# The same objects as a static library, so tests can reach internal classes.
add_library(linkora_static STATIC)
target_link_libraries(linkora_static PUBLIC linkora_obj)
target_include_directories(linkora_static PUBLIC ${LINKORA_PRIVATE_INCLUDE_DIRS})

# mvframework: the shared framework classes, linked into zcti4 and into liblinkora.
# Each source folder lists its own files (target_sources on mvframework).
add_library(mvframework STATIC)
target_include_directories(mvframework PUBLIC
  ${PROJECT_SOURCE_DIR}/framework
  ${PROJECT_SOURCE_DIR}/src/ext/filecompressor)
target_link_libraries(mvframework PUBLIC tracewell Qt5::Core Qt5::Network Qt5::Sql Qt5::Widgets ZLIB::ZLIB)
pkg_check_modules(MINIZIP IMPORTED_TARGET minizip)
if(MINIZIP_FOUND)
  target_link_libraries(mvframework PUBLIC PkgConfig::MINIZIP)
endif()
# The stores' hot reads and writes use SQLite's own API on QtSql's connection.
find_package(SQLite3 REQUIRED)
target_link_libraries(mvframework PUBLIC SQLite::SQLite3)
set_target_properties(mvframework PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
zcti_use_pch(mvframework)

add_subdirectory(${PROJECT_SOURCE_DIR}/framework ${PROJECT_BINARY_DIR}/framework)
add_subdirectory(${PROJECT_SOURCE_DIR}/src/ext/filecompressor ${PROJECT_BINARY_DIR}/src/ext/filecompressor)

zcti_no_ascii_casts(mvframework)

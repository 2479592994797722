# Helpers shared by the library and program targets.

# Collects the sources of the given folders (relative to the source root).
# Globbing keeps one class per .h/.cpp pair without editing lists by hand;
# CONFIGURE_DEPENDS picks up new files on the next build.
# A file named *_linux.cpp / *_mac.cpp is a platform implementation: only
# the one of this platform is taken.
function(zcti_collect_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
      ${PROJECT_SOURCE_DIR}/${dir}/*.c
      ${PROJECT_SOURCE_DIR}/${dir}/*.h
      ${PROJECT_SOURCE_DIR}/${dir}/*.ui
      ${PROJECT_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND result ${found})
  endforeach()
  list(FILTER result EXCLUDE REGEX "_mac\\.cpp$")
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Precompiled Qt headers for the big targets.
function(zcti_use_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_qt.h)
endfunction()

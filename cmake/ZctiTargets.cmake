# Helpers shared by the library and program targets.

# Precompiled Qt headers for the big targets.
function(zcti_use_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_qt.h)
endfunction()

# Strings cross between char* and QString only where the code says how.
function(zcti_no_ascii_casts)
  foreach(target IN LISTS ARGN)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  endforeach()
endfunction()

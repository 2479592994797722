# Helpers shared by the library and program targets.

# Precompiled Qt headers for the big targets.
function(zcti_use_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_qt.h)
endfunction()

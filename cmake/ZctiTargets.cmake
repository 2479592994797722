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

# zcti_forwarding_headers(<folder> <root> <header>...): a folder of one-line headers,
# each including the header of its name below <root>, so that an include path shows
# those headers and nothing else of their folders.
function(zcti_forwarding_headers folder root)
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    file(CONFIGURE OUTPUT ${folder}/${name} CONTENT "#include \"${root}/${header}\"\n")
  endforeach()
endfunction()

# zcti_add_qtest(<name> SOURCES ... [LIBS ...] [LABEL unit|integration|gui] [TIMEOUT s] [ENV K=V ...])
# Builds one Qt Test executable and registers it with CTest, offscreen.
# Qt's offscreen platform leaks its screen at exit; LeakSanitizer is told so.
function(zcti_add_qtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # Qt's GLib dispatcher can abort at exit once other threads have run; the unit
  # tests, and the folders that set ZCTI_TESTS_WITHOUT_GLIB, need none of it.
  if(T_LABEL STREQUAL "unit" OR ZCTI_TESTS_WITHOUT_GLIB)
    list(APPEND T_ENV QT_NO_GLIB=1)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test zcti_test_support ${T_LIBS})
  zcti_no_ascii_casts(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-qt-offscreen.supp;ZCTI_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZCTI_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENV}")
endfunction()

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
  set_property(GLOBAL APPEND PROPERTY ZCTI_QTESTS ${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-qt-offscreen.supp;ZCTI_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZCTI_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENV}")
  zcti_test_share(${name})
endfunction()

# The imported targets in the link closure of <target> that add compile
# definitions or options (Qt modules, -pthread): they decide the macros its
# sources are compiled with.
function(_zcti_flag_carriers target out)
  set(seen)
  set(todo ${target})
  set(carriers)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    get_target_property(defs ${t} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(opts ${t} INTERFACE_COMPILE_OPTIONS)
    if(imported AND (defs OR opts))
      list(APPEND carriers ${t})
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT imported)
      get_target_property(own ${t} LINK_LIBRARIES)
      list(APPEND libs ${own})
    endif()
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib AND NOT lib MATCHES "NOTFOUND$" AND NOT lib MATCHES "^\\$<")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  list(SORT carriers)
  set(${out} ${carriers} PARENT_SCOPE)
endfunction()

# zcti_share_test_pch(): after every test is added. Each test program compiles one
# or two files, so a precompiled header of its own would cost more than it saves;
# the programs share one per set of imported targets that add flags (GCC takes a
# precompiled header only when the macros match). A set of fewer than four
# programs would not win back the header's own build.
function(zcti_share_test_pch)
  get_property(tests GLOBAL PROPERTY ZCTI_QTESTS)
  set(keys)
  foreach(t IN LISTS tests)
    _zcti_flag_carriers(${t} carriers)
    string(MAKE_C_IDENTIFIER "${carriers}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(carriers_${key} ${carriers})
    endif()
    list(APPEND tests_${key} ${t})
  endforeach()
  set(n 0)
  foreach(key IN LISTS keys)
    list(LENGTH tests_${key} count)
    if(count LESS 4)
      continue()
    endif()
    math(EXPR n "${n} + 1")
    set(donor zcti_test_pch_${n})
    add_executable(${donor} ${PROJECT_SOURCE_DIR}/cmake/empty_main.cpp)
    target_link_libraries(${donor} PRIVATE ${carriers_${key}})
    zcti_no_ascii_casts(${donor})
    target_precompile_headers(${donor} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_tests.h)
    set_property(TARGET ${tests_${key}} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${donor})
    foreach(t IN LISTS donor tests_${key})
      _zcti_skip_pch_of_empty_mocs(${t})
    endforeach()
  endforeach()
endfunction()

# Most test programs include their one moc file themselves, which leaves AUTOMOC's
# mocs_compilation.cpp empty: loading the precompiled header for it costs more than
# half a second, compiling it bare nothing. A program whose sources give AUTOMOC
# something to put there (a Q_OBJECT header beside a source, a source with Q_OBJECT
# that does not include its moc) keeps the header for it.
function(_zcti_skip_pch_of_empty_mocs target)
  get_target_property(srcdir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  set(meta "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
  foreach(src IN LISTS sources)
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${srcdir})
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(base ${src} NAME_WE)
    if(src MATCHES "\\.(h|hpp)$")
      set(headers ${src})
    else()
      set(headers ${dir}/${base}.h ${dir}/${base}_p.h)
      file(STRINGS ${src} own REGEX "${meta}")
      file(STRINGS ${src} included REGEX "#include \"${base}\\.moc\"")
      if(own AND NOT included)
        return()
      endif()
    endif()
    foreach(h IN LISTS headers)
      if(EXISTS ${h})
        file(STRINGS ${h} found REGEX "${meta}")
        if(found)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Properties of the Xvfb scripts (set_tests_properties(... ${ZCTI_XVFB_TEST})): they
# drive their windows with xdotool and shoot on timers, so they take turns under
# one lock while the other tests go on beside them, and start early, their chain
# being one of the longest.
set(ZCTI_XVFB_TEST RESOURCE_LOCK xvfb COST 1000)

# ctest runs with twice as many jobs as there are cores (scripts/test): a test takes
# two of them, a core's worth, and a test that mostly waits (on its peers, timers and
# deadlines: its CPU time under a third of its wall time on two cores) takes one, so
# those wait beside the others instead of holding a core idle.
set(ZCTI_WAITING_TESTS
  tst_resiphandler tst_enginelifecycle tst_zpenginecalls tst_enginecalls tst_linkora_chat tst_xmpp_client
  tst_updater tst_linkora_keepalive tst_audiodevices tst_enginecallaudio tst_rtp_baresip tst_sipoddpaths
  tst_networkdevices tst_linkora_services zcti4_unreachable_resolver tst_zpengine tst_linkora_session
  tst_xmpp_transfer tst_devicegraph tst_clientapiserver tst_linkora_timeout tst_linkora_sms tst_linewidgets
  tst_xmpp_archive tst_mainwindowloop tst_linkora_voicemail tst_persistence_sqlite tst_linkora_calltracking
  tst_rtpsession tst_linkora_dispatch tst_phoneapi tst_sipcallcontrol tst_sipsessions tst_garbagecollector
  tst_chatviews tst_xmpp_tls_failure tst_missing_media_time tst_ringing_bound tst_sip_handles
  tst_registration_notice zcti4_window_screens zcti4_queue_screens zcti4_chat_end_to_end updater_screens
  zcti4_directory_screens zcti4_line_screens zcti4_form_screens zcti4_voicemail_screens tst_firstrun_save
  zcti4_chat_restart_order)
# The longest tests on two cores, with their seconds there: a fresh build has no
# times of a last run, and a long test started last would run on alone.
set(ZCTI_LONG_TESTS tst_resiphandler=130 tst_enginelifecycle=70 tst_zpenginecalls=60 tst_enginecalls=50
  tst_zpguiphones=50 tst_linkora_chat=50 tst_zpguichat=40 tst_xmpp_client=35 tst_updater=35
  tst_linkora_keepalive=35 tst_zpguicommands=35 tst_audiodevices=30 tst_enginecallaudio=30 tst_zpguicti=30)

# zcti_test_share(<test>...): a test's share of the jobs and its expected length.
function(zcti_test_share)
  foreach(t IN LISTS ARGN)
    if(t IN_LIST ZCTI_WAITING_TESTS)
      set_tests_properties(${t} PROPERTIES PROCESSORS 1)
    else()
      set_tests_properties(${t} PROPERTIES PROCESSORS 2)
    endif()
    foreach(entry IN LISTS ZCTI_LONG_TESTS)
      if(entry MATCHES "^${t}=([0-9]+)$")
        set_tests_properties(${t} PROPERTIES COST ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
endfunction()

# zcti_boundary_tests(<library> <header regex>): a shared library's boundary, from
# public_api.cpp and private_header.cpp beside the calling CMakeLists.txt. A host
# that links <library> builds and runs (<library>_public_api); one that includes
# a private header fails to compile with "<header regex>: No such file"
# (<library>_private_header_unreachable).
function(zcti_boundary_tests library header)
  add_executable(${library}_public_api public_api.cpp)
  target_link_libraries(${library}_public_api PRIVATE ${library})
  zcti_no_ascii_casts(${library}_public_api)
  add_test(NAME ${library}_public_api COMMAND ${library}_public_api)
  set_tests_properties(${library}_public_api PROPERTIES LABELS unit)

  add_library(${library}_private_header OBJECT EXCLUDE_FROM_ALL private_header.cpp)
  target_link_libraries(${library}_private_header PRIVATE ${library})
  zcti_no_ascii_casts(${library}_private_header)
  add_test(NAME ${library}_private_header_unreachable
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${library}_private_header)
  set_tests_properties(${library}_private_header_unreachable PROPERTIES
    LABELS unit PASS_REGULAR_EXPRESSION "${header}: No such file")
  zcti_test_share(${library}_public_api ${library}_private_header_unreachable)
endfunction()

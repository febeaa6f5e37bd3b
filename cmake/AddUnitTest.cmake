# add_unit_test(name SOURCES... LIBRARIES...): a GoogleTest executable whose
# cases are registered with CTest one by one. Widgets are drawn offscreen, so
# that the tests need no display.
function(add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
               ENVIRONMENT "${ARG_ENVIRONMENT}")  # last: an empty value swallows what follows
endfunction()

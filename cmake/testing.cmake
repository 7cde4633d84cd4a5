# tandril_unit_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per area. Natively it runs directly; in the Windows build CTest runs it through
# Wine (the toolchain's emulator). The string table is linked in so that resource texts load on both.
function(tandril_unit_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(WIN32)
        target_sources(${T_NAME} PRIVATE ${TANDRIL_STRINGS_RC})
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS unit)
endfunction()

# The Windows release build favours small code (setup.exe is read from a diskette): -Os, and every
# function in a section of its own so that the linker drops what nothing uses. Not data: with
# -fdata-sections MinGW's GCC puts zero-initialised objects into .data, so the image would carry
# them. Code whose speed sets the speed of an install opts back in with tandril_full_speed().
# (bench/archive-bench.sh builds once without, to show the codecs' speed is the same.)
#
# Every object also carries GCC's intermediate code (-flto -ffat-lto-objects), so that images
# made with tandril_small_image() are optimised as one program: functions used once are inlined,
# what no caller reaches goes, and the unwind tables shrink with the functions. The objects keep
# their machine code as well, and every other program links that code as ever (-fno-lto: GCC's
# linker plugin would otherwise optimise them at link time too). Each file keeps its own -O level
# under link-time optimisation; files whose machine code must stay as it is on its own opt out
# with -fno-lto. No frame pointer anywhere: where -Os code (which keeps one) and -O3 code meet in
# one optimised program, GCC 12 gives the -O3 functions neither a frame pointer nor %ebp as a
# register.
option(TANDRIL_SMALL_CODE "Small code in the Windows release build" ON)
if(TANDRIL_SMALL_CODE AND WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-Os -fomit-frame-pointer -ffunction-sections -flto -ffat-lto-objects)
    add_link_options(-fno-lto)
else()
    set(TANDRIL_SMALL_CODE OFF)
endif()

function(tandril_full_speed target)
    if(TANDRIL_SMALL_CODE)
        target_compile_options(${target} PRIVATE -O3)
    endif()
endfunction()

# Links an image as one optimised program without symbols or debugging sections, dropping unused
# sections; the linker's map beside it (IMAGE.map) tells what fills it (bench/image_size.py).
# One partition: MinGW's GCC 12 fails with an internal error (binds_to_current_def_p) when it
# splits the program into several, and one also gives the smallest image. Multiple definitions
# are allowed because the linker takes the type information that an optimised file and a file
# that opted out both carry (the same bytes, normally merged) for two definitions, depending on
# which it reads first; the tests link the same objects without the option, so a real duplicate
# still fails there.
function(tandril_small_image target)
    if(TANDRIL_SMALL_CODE)
        target_link_options(${target} PRIVATE -flto -flto-partition=one -Werror
                            -Wl,--allow-multiple-definition -s -Wl,--gc-sections
                            -Wl,-Map=$<TARGET_FILE:${target}>.map)
    endif()
endfunction()

# A test that fails when an image as shipped grows past BYTES (cmake/check_image_size.cmake),
# and a second one that the check refuses an image over its budget.
function(tandril_size_budget target bytes)
    if(TANDRIL_SMALL_CODE)
        set(check ${PROJECT_SOURCE_DIR}/cmake/check_image_size.cmake)
        add_test(NAME ${target}_size_budget
                 COMMAND ${CMAKE_COMMAND} -DIMAGE=$<TARGET_FILE:${target}> -DBUDGET=${bytes}
                         -P ${check})
        add_test(NAME ${target}_size_budget_refuses
                 COMMAND ${CMAKE_COMMAND} -DIMAGE=$<TARGET_FILE:${target}> -DBUDGET=1 -P ${check})
        set_tests_properties(${target}_size_budget_refuses PROPERTIES
                             PASS_REGULAR_EXPRESSION "over its budget of 1\\.")
    endif()
endfunction()

# The Windows release build favours small code (setup.exe is read from a diskette): -Os, and every
# function in a section of its own so that the linker drops what nothing uses. Not data: with
# -fdata-sections MinGW's GCC puts zero-initialised objects into .data, so the image would carry
# them. Code whose speed sets the speed of an install opts back in with tandril_full_speed().
# (bench/archive-bench.sh builds once without, to show the codecs' speed is the same.)
option(TANDRIL_SMALL_CODE "Small code in the Windows release build" ON)
if(TANDRIL_SMALL_CODE AND WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-Os -ffunction-sections)
else()
    set(TANDRIL_SMALL_CODE OFF)
endif()

function(tandril_full_speed target)
    if(TANDRIL_SMALL_CODE)
        target_compile_options(${target} PRIVATE -O3)
    endif()
endfunction()

# Links an image without symbols or debugging sections, dropping unused sections; the linker's
# map beside it (IMAGE.map) tells what fills it (bench/image_size.py).
function(tandril_small_image target)
    if(TANDRIL_SMALL_CODE)
        target_link_options(${target} PRIVATE -s -Wl,--gc-sections
                            -Wl,-Map=$<TARGET_FILE:${target}>.map)
    endif()
endfunction()

# TANDRIL_SANITIZE=ON builds the native tree with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report stops the test that caused it. GCC leaves float-to-integer overflow out of
# `undefined` (clang has it there), so it is named on its own.
option(TANDRIL_SANITIZE "Build with ASan and UBSan" OFF)
if(TANDRIL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

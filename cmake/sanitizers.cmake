# TANDRIL_SANITIZE=ON builds the native tree with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report stops the test that caused it.
option(TANDRIL_SANITIZE "Build with ASan and UBSan" OFF)
if(TANDRIL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# cmake -DIMAGE=FILE -DBUDGET=BYTES -P check_image_size.cmake
# Fails when the image is larger than its budget, and says where to look.
file(SIZE "${IMAGE}" size)
get_filename_component(name "${IMAGE}" NAME)
math(EXPR difference "${size} - ${BUDGET}")
if(difference GREATER 0)
    message(FATAL_ERROR
        "${name} is ${size} bytes, ${difference} over its budget of ${BUDGET}.\n"
        "What fills it: python3 bench/image_size.py ${IMAGE} ${IMAGE}.map\n"
        "bench/README.md has the image by section as it was and the steps that made it smaller. "
        "Win the bytes back (in the new code or elsewhere) before the change goes in.")
endif()
math(EXPR spare "${BUDGET} - ${size}")
message(STATUS "${name}: ${size} bytes, ${spare} under the budget of ${BUDGET}")

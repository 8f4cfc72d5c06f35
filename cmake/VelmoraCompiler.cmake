# Warnings on for our own code; sanitizers for the test build.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
# The test build fails on any warning; a user's release build only reports them, since newer
# compilers find new things to warn about.
option(VELMORA_WERROR "Treat warnings as errors" OFF)
if(VELMORA_WERROR)
    add_compile_options(-Werror)
endif()


if(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Adds a subdirectory only when it exists, so that areas can land one at a time.
function(velmora_add_optional_subdirectory dir)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endfunction()

# velmora_add_qtest(NAME tst_x SOURCES ... LIBS ...): one Qt Test executable per area.
function(velmora_add_qtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 600)
endfunction()

# Stages the help pages (and their stylesheet) of one part of the program into the program
# folder's "Help", where the help viewer finds them by context number.
function(velmora_stage_help_pages)
    file(GLOB _pages CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/*.html
                                       ${CMAKE_CURRENT_SOURCE_DIR}/help/*.css)
    foreach(_page ${_pages})
        get_filename_component(_name ${_page} NAME)
        configure_file(${_page} ${VELMORA_APP_DIR}/Help/${_name} COPYONLY)
    endforeach()
endfunction()

# Compiles every public header of a library on its own, with nothing but the library's own link
# line: a header that needs more than its library passes on fails the build.
function(echorift_check_headers target)
    get_target_property(folder ${target} SOURCE_DIR)
    file(GLOB headers RELATIVE ${folder} ${folder}/*.h)
    set(sources)
    foreach(header IN LISTS headers)
        set(source ${CMAKE_BINARY_DIR}/header-check/${target}/${header}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(${target}_header_check OBJECT ${sources})
    target_link_libraries(${target}_header_check PRIVATE ${target} echorift_settings)
endfunction()

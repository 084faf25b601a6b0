# Common compile options for every target of the project.
add_library(crushline_options INTERFACE)
target_compile_options(crushline_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CRUSHLINE_WERROR)
  target_compile_options(crushline_options INTERFACE -Werror)
endif()
if(CRUSHLINE_SANITIZE)
  target_compile_options(crushline_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(crushline_options INTERFACE -fsanitize=address,undefined)
endif()

# Every layer's sources: all .cpp files below the layer folder, so a new file needs no edit here.
function(crushline_layer_library target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    # A layer with no code yet still builds as an (empty) library.
    set(sources "${CMAKE_SOURCE_DIR}/cmake/EmptyLayer.cpp")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC crushline_options)
endfunction()

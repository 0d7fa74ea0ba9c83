# Adds every source file below the current folder to `target`.
function(foyer_add_folder_sources target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# A game-logic module: a shared object that the client loads from its bytes.
function(foyer_add_module target)
  add_library(${target} MODULE ${ARGN})
  target_link_libraries(${target} PRIVATE foyer)
endfunction()

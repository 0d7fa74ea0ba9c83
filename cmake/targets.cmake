# Adds every source file below the current folder to `target`.
function(foyer_add_folder_sources target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Adds the code of a Protocol Buffers file to `target`. That of FOLDER/NAME.proto is included, from
# the root like any header, as "FOLDER/NAME.pb.h".
function(foyer_add_messages target proto)
  cmake_path(ABSOLUTE_PATH proto)
  cmake_path(RELATIVE_PATH proto BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE stem)
  cmake_path(REMOVE_EXTENSION stem)
  set(root ${PROJECT_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${root})
  add_custom_command(
    OUTPUT ${root}/${stem}.pb.cc ${root}/${stem}.pb.h
    COMMAND protobuf::protoc --proto_path=${PROJECT_SOURCE_DIR} --cpp_out=${root} ${proto}
    DEPENDS ${proto}
    VERBATIM)
  target_sources(${target} PRIVATE ${root}/${stem}.pb.cc)
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
  # Warnings are for the code that we write.
  target_include_directories(${target} SYSTEM PUBLIC ${root})
  set_source_files_properties(${root}/${stem}.pb.cc PROPERTIES COMPILE_OPTIONS -w)
endfunction()

# A game-logic module: a shared object that the client loads from its bytes.
function(foyer_add_module target)
  add_library(${target} MODULE ${ARGN})
  target_link_libraries(${target} PRIVATE foyer)
endfunction()

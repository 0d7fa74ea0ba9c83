set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# A change inside a shared library does not relink what uses it.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Symbols keep their default visibility: that is what makes a singleton or a class-wide counter the
# same object in the client, the player and every module.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror
                    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 sees overlapping copies in `"text" + std::string` where there are none.
  add_compile_options(-Wno-restrict)
endif()

if(FOYER_SANITIZE)
  add_compile_options(-fsanitize=${FOYER_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g1)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${FOYER_SANITIZE})
endif()

if(FOYER_FUZZ)
  # Clang 14 cannot compile a coroutine with the check of calls through function pointers.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function -O1)
endif()

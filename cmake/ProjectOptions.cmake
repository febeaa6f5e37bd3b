# Compiler settings shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Warnings are on in every build. They are errors only with VORMELIS_WERROR,
# which CI turns on where the compiler is known: on a user's or a packager's
# compiler, a warning that the next release adds must not break the build.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion
                    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
                    -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's -Wnull-dereference and -Wrestrict (part of -Wall) work only when it
  # optimises, and then they fire on standard-library and GoogleTest code it
  # has inlined into ours (stream buffers, std::variant, char_traits copies).
  # The first is left out for GCC and the second turned off.
  add_compile_options(-Wno-restrict)
else()
  # Clang checks null dereferences in every build type, without that noise.
  add_compile_options(-Wnull-dereference)
endif()
if(VORMELIS_WERROR)
  add_compile_options(-Werror)
endif()

if(VORMELIS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

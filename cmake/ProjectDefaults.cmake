# Settings every target of the project shares: warnings and, on request, sanitizers.
add_library(dz_defaults INTERFACE)
target_compile_options(dz_defaults INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 at -O2 reports overlapping copies inside the standard library's own
# string concatenation (a known false report of that compiler, gone in 13);
# it would bury real warnings of ours in the Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(dz_defaults INTERFACE -Wno-restrict)
endif()
if(DZ_SANITIZE)
  target_compile_options(dz_defaults INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(dz_defaults INTERFACE -fsanitize=address,undefined)
  # The JPEG library is loaded with every binary instead of later through
  # Qt's image plugin: this toolchain's leak checker loses track of the
  # thread-local storage of a library loaded after start-up and crashes at
  # exit, which would fail a test that passed.
  find_package(JPEG REQUIRED)
  target_link_libraries(dz_defaults INTERFACE JPEG::JPEG)
endif()
# Coverage for libFuzzer in every target, so that it finds its way into the
# code a fuzz target reaches; only the fuzz targets link libFuzzer itself.
if(DZ_FUZZ)
  target_compile_options(dz_defaults INTERFACE -fsanitize=fuzzer-no-link)
endif()

# dz_target(<target>): apply the shared settings to one of our own targets.
function(dz_target target)
  target_link_libraries(${target} PRIVATE dz_defaults)
endfunction()

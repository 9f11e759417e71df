# Settings every target of the project shares: warnings and, on request, sanitizers.
add_library(dz_defaults INTERFACE)
target_compile_options(dz_defaults INTERFACE -Wall -Wextra -Wpedantic)
if(DZ_SANITIZE)
  target_compile_options(dz_defaults INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(dz_defaults INTERFACE -fsanitize=address,undefined)
endif()

# dz_target(<target>): apply the shared settings to one of our own targets.
function(dz_target target)
  target_link_libraries(${target} PRIVATE dz_defaults)
endfunction()

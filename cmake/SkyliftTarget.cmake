# One place that sets the language standard, the warnings and the sanitizers for every target.
function(skylift_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The game's formulas are 32-bit float steps in a given order: no fused multiply-adds, so prices and
  # income come out the same on every machine.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(SKYLIFT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SKYLIFT_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  # Coverage hooks for the fuzz targets; the fuzzer runtime itself is linked only into them, and the
  # sanitizer runtime that every other program links gives the hooks their do-nothing defaults.
  if(SKYLIFT_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

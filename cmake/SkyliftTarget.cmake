# One place that sets the language standard, the warnings and the sanitizers for every target.
function(skylift_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # gcc 12's optimiser warns that a memcpy inlined from libstdc++ may overlap wherever a C string is
  # put in front of a temporary std::string ("\"" + text + "\""), as in a Release build of nine
  # correct lines: a false positive of that release, gone in gcc 13.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # The game's formulas are 32-bit float steps in a given order: no fused multiply-adds, so prices and
  # income come out the same on every machine.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  # A damaged save is set aside by catching the JSON reader's exception: the browser build needs C++
  # exceptions switched on (emscripten leaves them off by default).
  # Its libc++ 13 has the coroutine types only under std::experimental (platform/core/std_compat.h),
  # which its clang 14 calls deprecated at every coroutine.
  if(EMSCRIPTEN)
    target_compile_options(${target} PUBLIC -fexceptions PRIVATE -Wno-deprecated-experimental-coroutine)
    target_link_options(${target} PUBLIC -fexceptions)
  endif()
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

# The static library skylift_<folder> of one folder of src/. Each folder has an include root that holds
# nothing but a link to the folder itself, and a library sees only its own root and the roots of the
# folders it names: an include of a header from any other folder is not found, so the build refuses
# it, whether the folder is above, beside or below (the roots are not passed on to a library's users).
#   USES: the folders of src/ it uses; PACKAGES: libraries its headers need (passed on to its users);
#   PRIVATE_USES: libraries seen by its sources only; EXCLUDE: sources that stay out of it.
function(skylift_folder_library folder)
  cmake_parse_arguments(arg "" "" "USES;PACKAGES;PRIVATE_USES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${excluded})
  endforeach()
  set(target skylift_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include/${folder})
  foreach(used ${arg_USES})
    if(NOT TARGET skylift_${used})
      message(FATAL_ERROR "${folder} uses ${used}, which is not declared before it")
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include/${used})
    target_link_libraries(${target} PUBLIC skylift_${used})
  endforeach()
  target_link_libraries(${target} PUBLIC ${arg_PACKAGES} PRIVATE ${arg_PRIVATE_USES})
  skylift_target(${target})
endfunction()

# The include root of a folder of src/ (an interface target, so that the programs outside src/ can name
# the roots they see: the tests, benchmarks and fuzz targets see every folder through skylift_every_root).
function(skylift_folder_root folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  add_library(skylift_root_${folder} INTERFACE)
  target_include_directories(skylift_root_${folder} INTERFACE ${root})
endfunction()

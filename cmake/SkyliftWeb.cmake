# The browser build (emcmake, Debian's emscripten). Every library comes from Debian: SDL2 and Bullet
# are built from Debian's source packages by scripts/web into SKYLIFT_WEB_DEPS, the header-only ones
# are Debian's own headers. Each gets the target name the desktop build finds, so the folder libraries
# link the same names on both.

set(SKYLIFT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH
    "SDL2 and Bullet built for the browser (scripts/web builds them)")
# The canvas draws at most this many pixels per CSS pixel: software WebGL (and a slow phone) cannot
# fill 1170x2532 at 60 frames a second.
set(SKYLIFT_WEB_SCENE_RATIO 2 CACHE STRING "Largest pixel ratio of the canvas in the browser")
# How the game's code is optimised, compiled and linked. -Oz makes the wasm 12% smaller gzipped and
# draws the same frames, but its start blocks the page about twice as long (docs/figures.md, "Browser
# figures", compares them): speed it is. scripts/web passes it: SKYLIFT_WEB_OPTIMIZE=-Oz scripts/web.
set(SKYLIFT_WEB_OPTIMIZE -O3 CACHE STRING "Optimisation flag of the browser build (-O3, -Os or -Oz)")
add_compile_options(${SKYLIFT_WEB_OPTIMIZE})

set(deps ${SKYLIFT_WEB_DEPS})
foreach(required ${deps}/prefix/lib/libSDL2.a ${deps}/bullet-build/src/BulletDynamics/libBulletDynamics.a)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "${required} is missing: scripts/web builds SDL2 and Bullet for the browser first")
  endif()
endforeach()

# Debian's headers of the header-only libraries, each through a link of its own: the host's
# /usr/include as a whole must not be seen by the browser build (its C library is not emscripten's).
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers}/include)
foreach(dir fmt fast_float nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/include/${dir} SYMBOLIC)
endforeach()

function(skylift_web_interface name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

skylift_web_interface(SDL2::SDL2 INCLUDES ${deps}/prefix/include/SDL2 LIBS ${deps}/prefix/lib/libSDL2.a)
set(bullet ${deps}/bullet-build/src)
skylift_web_interface(PkgConfig::BULLET INCLUDES ${deps}/src/bullet/src
                      LIBS ${bullet}/BulletDynamics/libBulletDynamics.a
                           ${bullet}/BulletCollision/libBulletCollision.a ${bullet}/LinearMath/libLinearMath.a)
skylift_web_interface(nlohmann_json::nlohmann_json INCLUDES ${host_headers}/include)
skylift_web_interface(glm::glm INCLUDES ${host_headers}/include)
skylift_web_interface(fmt::fmt INCLUDES ${host_headers}/include DEFINES FMT_HEADER_ONLY)
skylift_web_interface(FastFloat::fast_float INCLUDES ${host_headers}/include)
skylift_web_interface(PkgConfig::STB INCLUDES ${host_headers}/include/stb)
# WebGL2 comes with emscripten's GLES3 headers.
skylift_web_interface(PkgConfig::EPOXY)

# The fonts, cut down to the characters the font atlas bakes (about a tenth of their size).
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(SKYLIFT_WEB_FONTS "")
foreach(face DejaVuSans DejaVuSans-Bold)
  set(out ${fonts}/${face}.ttf)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-font-subset /usr/share/fonts/truetype/dejavu/${face}.ttf ${out}
            ${PROJECT_SOURCE_DIR}/src/backend/font_atlas.cpp
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-font-subset ${PROJECT_SOURCE_DIR}/src/backend/font_atlas.cpp
    COMMENT "Font ${face} for the browser")
  list(APPEND SKYLIFT_WEB_FONTS ${out})
endforeach()
add_custom_target(skylift_web_fonts DEPENDS ${SKYLIFT_WEB_FONTS})

# The game as skylift.js/.wasm/.data in the build folder. The site that is served (the page, its glue,
# the manifest, the worker and the icons beside the game under names that carry their content's hash)
# is written from them by scripts/web-site.mjs into build/web/site: the build folder itself is never
# served.
function(skylift_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  add_dependencies(${target} skylift_web_fonts)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS
                                             "${web}/pre.js;${web}/library.js;${SKYLIFT_WEB_FONTS}")
  # Written to a file: the dollar signs would not survive ninja's shell.
  file(WRITE ${CMAKE_BINARY_DIR}/library_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set(dejavu /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    ${SKYLIFT_WEB_OPTIMIZE}
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The page's Content-Security-Policy allows no eval of text.
    -sDYNAMIC_EXECUTION=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,HEAPF32,FS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_functions.json"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--js-library ${web}/library.js"
    # The fonts where the font atlas looks for them on a desktop.
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
endfunction()

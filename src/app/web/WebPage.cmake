# The lapline program as a web page: lapline.js and lapline.wasm, the shipped content
# (without promo/, which the page's server serves) and the fonts in lapline.data, and
# index.html beside them, all in the build's src/app/.
set(page ${CMAKE_CURRENT_BINARY_DIR})
set(fonts /usr/share/fonts/truetype/dejavu)
set_target_properties(lapline PROPERTIES SUFFIX ".js")
target_link_options(lapline PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # SDL's audio calls emscripten's JavaScript helpers by name (emscripten's own SDL port
    # adds them the same way); read from a file, since CMake's quoting turns their "$" into
    # a shell variable.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_library_funcs.txt
    -sINVOKE_RUN=0
    -sMODULARIZE=0
    # SHELL: keeps the repeated flags, which CMake would fold into one.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/promo"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/content/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/content/fonts/DejaVuSans-Bold.ttf")
# The content is packed at link time: a change to it links the page again.
file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET lapline APPEND PROPERTY LINK_DEPENDS ${content}
    ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_library_funcs.txt)
# The scripted player's sessions are served beside the page (?script=sessions/NAME.lps).
add_custom_command(TARGET lapline POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
            ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js ${page}/
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/scripts/sessions
            ${page}/sessions)

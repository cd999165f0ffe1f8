if(NOT LAPLINE_WEB)
    include(GoogleTest)
endif()

# The .cpp files of the calling folder for this target (see lapline_library).
function(lapline_target_sources out desktop web)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(LAPLINE_WEB)
        set(other ${desktop})
    else()
        set(other ${web})
    endif()
    foreach(file IN LISTS other)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One library per source folder: every .cpp beside the CMakeLists.txt that calls this.
# Headers are included from src/ ("engine/core/SceneObject.h"). Where a target differs, the
# files of one target only are named: DESKTOP_SOURCES are left out of the web page and
# WEB_SOURCES out of the desktop build.
function(lapline_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS;DESKTOP_SOURCES;WEB_SOURCES" ${ARGN})
    lapline_target_sources(sources "${ARG_DESKTOP_SOURCES}" "${ARG_WEB_SOURCES}")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    endif()
endfunction()

# One test program per tests/ folder: every .cpp beside the CMakeLists.txt that calls this.
function(lapline_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} lapline_test_support GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # Parameterised cases keep their index in the test name: their values print as raw bytes.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "LAPLINE_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

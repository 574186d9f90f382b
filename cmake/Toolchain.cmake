# Language level, compiler cache, linker and sanitizers: what applies to every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

set(TESSAREL_SANITIZERS "" CACHE STRING "Value of -fsanitize=, or empty for none")

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let clones share the cache; the sloppiness is what precompiled headers require.
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

if(LINUX)
    add_link_options(-fuse-ld=mold)

    # Thin archives: relinking does not copy every object first.
    set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_FINISH "")
endif()

if(TESSAREL_SANITIZERS)
    add_compile_options(-fsanitize=${TESSAREL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${TESSAREL_SANITIZERS})
endif()

# Makes a target of our own code: JUCE's settings without its sources, and our warnings.
function(tessarel_own_code target)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Tessarel,COMPILE_DEFINITIONS>)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Tessarel,INCLUDE_DIRECTORIES>)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
    add_dependencies(${target} TessarelAssets)

    target_precompile_headers(${target} PRIVATE
        <juce_audio_utils/juce_audio_utils.h> <juce_dsp/juce_dsp.h> <juce_gui_extra/juce_gui_extra.h>
        <numbers> <random> <ranges> <span> ${ARGN})
endfunction()

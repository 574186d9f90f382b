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
    # Plug-in interfaces are called across modules that hide their types from each other,
    # and JUCE itself trips the other two, in var's conversions and in its image blur.
    add_compile_options(-fno-sanitize=vptr,function,float-cast-overflow,pointer-overflow)
    add_compile_definitions(_GLIBCXX_ASSERTIONS TESSAREL_SANITIZED=1)
    add_link_options(-fsanitize=${TESSAREL_SANITIZERS})
endif()

function(tessarel_use_juce_headers target)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Tessarel,COMPILE_DEFINITIONS>)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Tessarel,INCLUDE_DIRECTORIES>)
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# Precompiles JUCE and any further headers, with their templates instantiated: that takes ten seconds off every source file.
# CMake's own precompiled headers name their build folder, so clones could share neither them nor what is compiled with them.
function(tessarel_add_precompiled_header target)
    set(headers juce_audio_utils/juce_audio_utils.h juce_dsp/juce_dsp.h juce_gui_extra/juce_gui_extra.h numbers random ranges span ${ARGN})
    list(TRANSFORM headers REPLACE ".+" "#include <\\0>\n")

    # libstdc++ 12's stable_sort calls something that the same library has deprecated.
    string(JOIN "" text "#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored \"-Wdeprecated-declarations\"\n"
        "#include <algorithm>\n#pragma GCC diagnostic pop\n" ${headers})
    string(MD5 name "${text}")
    file(CONFIGURE OUTPUT "${TESSAREL_CACHE_DIR}/precompiled/${name}.cpp" CONTENT "${text}")

    add_library(${target} OBJECT EXCLUDE_FROM_ALL "${TESSAREL_CACHE_DIR}/precompiled/${name}.cpp")
    tessarel_use_juce_headers(${target})
    target_compile_options(${target} PRIVATE "SHELL:-x c++-header" -fpch-instantiate-templates "SHELL:-Xclang -fno-pch-timestamp")

    # Compiles wait for a custom target, but not for a library's objects.
    add_custom_target(${target}Ready DEPENDS $<TARGET_OBJECTS:${target}>)
endfunction()

# Makes a target of our own code: JUCE's settings without its sources, our warnings and a precompiled header (JUCE's by default).
function(tessarel_own_code target)
    tessarel_use_juce_headers(${target})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
    add_dependencies(${target} TessarelAssets)

    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        list(APPEND ARGN PrecompiledJuce)
        list(GET ARGN 0 header)
        add_dependencies(${target} ${header}Ready)
        target_compile_options(${target} PRIVATE "SHELL:-include-pch '$<TARGET_OBJECTS:${header}>'")
    endif()
endfunction()

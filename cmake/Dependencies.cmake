# JUCE, the fonts and the system libraries. On Linux scripts/setup provides them all.

if(DEFINED ENV{TESSAREL_CACHE})
    set(TESSAREL_CACHE_DIR "$ENV{TESSAREL_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TESSAREL_CACHE_DIR "$ENV{XDG_CACHE_HOME}/tessarel")
else()
    set(TESSAREL_CACHE_DIR "$ENV{HOME}/.cache/tessarel")
endif()

set(TESSAREL_JUCE_DIR "${TESSAREL_CACHE_DIR}/juce-8.0.6" CACHE PATH "A JUCE 8 source tree")
set(TESSAREL_FONTS_DIR "${TESSAREL_CACHE_DIR}/poppins-0.4.1" CACHE PATH "The folder of the two Poppins files and their licence")

if(NOT EXISTS "${TESSAREL_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No JUCE in ${TESSAREL_JUCE_DIR}: run scripts/setup, or set TESSAREL_JUCE_DIR")
endif()

# JUCE builds its own tool in a nested run of CMake, which takes a launcher of several words only from the environment.
block()
    set(ENV{CMAKE_CXX_COMPILER_LAUNCHER} "${CMAKE_CXX_COMPILER_LAUNCHER}")
    unset(CMAKE_CXX_COMPILER_LAUNCHER)
    unset(CMAKE_C_COMPILER_LAUNCHER)
    add_subdirectory("${TESSAREL_JUCE_DIR}" juce EXCLUDE_FROM_ALL SYSTEM)
endblock()

add_library(TessarelSystemLibraries INTERFACE)

if(LINUX)
    # Debian's JUCE bundles no codecs. FFTW is linked statically and hidden, so that it cannot clash with a host's.
    find_library(FFTW_LIBRARY libfftw3f.a REQUIRED)
    find_library(FFTW_THREADS_LIBRARY libfftw3f_threads.a REQUIRED)
    target_link_libraries(TessarelSystemLibraries INTERFACE z png jpeg FLAC ogg vorbis vorbisenc vorbisfile "${FFTW_THREADS_LIBRARY}"
                                                            "${FFTW_LIBRARY}" pthread)
    # Our own HTTP transport drives libcurl directly, so that a request can be cancelled between short waits.
    find_package(CURL REQUIRED)
    target_link_libraries(TessarelSystemLibraries INTERFACE CURL::libcurl)
    # Floating panels tell the window manager which window they belong to (ui/WindowOwner.cpp).
    target_link_libraries(TessarelSystemLibraries INTERFACE X11)
    target_link_options(TessarelSystemLibraries INTERFACE LINKER:--exclude-libs,libfftw3f.a LINKER:--exclude-libs,libfftw3f_threads.a)
    target_compile_definitions(TessarelSystemLibraries INTERFACE JUCE_DSP_USE_STATIC_FFTW=1 JUCE_JACK=1 JUCE_USE_CURL=1)
endif()

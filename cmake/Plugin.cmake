# The product. `Tessarel` is one archive of JUCE and our code, from which every format, tool and test is linked.

set(formats VST3 Standalone)
if(APPLE)
    list(APPEND formats AU)
endif()

juce_add_plugin(Tessarel
    PRODUCT_NAME Tessarel
    COMPANY_NAME "Ferrowind Software"
    BUNDLE_ID com.ferrowind.tessarel
    PLUGIN_MANUFACTURER_CODE Frwd
    PLUGIN_CODE Tsrl
    FORMATS ${formats}
    AU_EXPORT_PREFIX TessarelAU
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    NEEDS_CURL TRUE
    MICROPHONE_PERMISSION_ENABLED TRUE
    VST3_AUTO_MANIFEST FALSE)

# The archive compiles JUCE's own sources, whose stable_sort reaches something that libstdc++ 12 has deprecated.
target_compile_options(Tessarel PRIVATE -Wno-deprecated-declarations)

target_compile_definitions(Tessarel PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_AU=$<BOOL:${APPLE}>
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>)

# A resource takes its name from its file, so the fonts are embedded under their published names.
configure_file("${TESSAREL_FONTS_DIR}/Poppins_600SemiBold.ttf" fonts/Poppins-SemiBold.ttf COPYONLY)
configure_file("${TESSAREL_FONTS_DIR}/Poppins_600SemiBold_Italic.ttf" fonts/Poppins-SemiBoldItalic.ttf COPYONLY)

file(GLOB_RECURSE assets CONFIGURE_DEPENDS assets/*)
juce_add_binary_data(TessarelAssets SOURCES
    ${assets}
    "${PROJECT_BINARY_DIR}/fonts/Poppins-SemiBold.ttf"
    "${PROJECT_BINARY_DIR}/fonts/Poppins-SemiBoldItalic.ttf"
    "${TESSAREL_FONTS_DIR}/LICENSE_FONT")

target_link_libraries(Tessarel
    PRIVATE juce::juce_audio_utils juce::juce_dsp TessarelAssets
    PUBLIC TessarelSystemLibraries)

tessarel_add_precompiled_header(PrecompiledJuce)

file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/*.cpp)
add_library(TessarelCode OBJECT ${sources})
tessarel_own_code(TessarelCode)
target_sources(Tessarel PRIVATE $<TARGET_OBJECTS:TessarelCode>)

set(TESSAREL_SERVICE_URL "" CACHE STRING "Base URL of the web service (https); while it is empty nothing is ever sent")
set(TESSAREL_MAKER_SITE "" CACHE STRING "Address of the maker's home page")
set(TESSAREL_GOOGLE_CLIENT_ID "" CACHE STRING "OAuth client id for signing in with Google")
set(TESSAREL_ADMINISTRATORS "" CACHE STRING "E-mail addresses of the content staff, separated by commas")

file(CONFIGURE OUTPUT settings/ServiceBuildSettings.h CONTENT [[
#define TESSAREL_SERVICE_URL "@TESSAREL_SERVICE_URL@"
#define TESSAREL_MAKER_SITE "@TESSAREL_MAKER_SITE@"
#define TESSAREL_GOOGLE_CLIENT_ID "@TESSAREL_GOOGLE_CLIENT_ID@"
#define TESSAREL_ADMINISTRATORS "@TESSAREL_ADMINISTRATORS@"
]] @ONLY)
target_include_directories(TessarelCode PRIVATE "${CMAKE_BINARY_DIR}/settings")

if(LINUX)
    set(TESSAREL_VST3 "${CMAKE_BINARY_DIR}/bin/Tessarel.vst3")
    set_target_properties(Tessarel_VST3 PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${TESSAREL_VST3}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")
    set_target_properties(Tessarel_Standalone PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
    target_link_options(Tessarel_VST3 PRIVATE LINKER:--exclude-libs,libTessarelAssets.a)

    # The wrapper touches a thread-local variable as it hands a host's parameter change to the audio thread. Left to the dynamic
    # model, every new thread would take a heap block the first time; in this model the whole library's thread-locals are in
    # the block that each thread starts with, and there is room for their hundred bytes.
    target_compile_options(Tessarel_VST3 PRIVATE -ftls-model=initial-exec)

    if(TESSAREL_SANITIZERS)
        target_link_options(Tessarel_VST3 PRIVATE LINKER:-z,undefs) # The program that loads it brings the sanitizer.
    endif()
endif()

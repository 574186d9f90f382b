# Tests and development tools. None of it is part of the default build or is installed.

enable_testing()
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(benchmark REQUIRED)

add_library(TessarelRig STATIC EXCLUDE_FROM_ALL tools/rig/Player.cpp tools/rig/Source.cpp tools/rig/VirtualDisplay.cpp)
tessarel_own_code(TessarelRig)
target_include_directories(TessarelRig PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(TessarelRig PUBLIC Tessarel X11)

add_executable(tessarel-rig EXCLUDE_FROM_ALL tools/rig/Main.cpp)
tessarel_own_code(tessarel-rig)
target_link_libraries(tessarel-rig PRIVATE TessarelRig)

file(GLOB bench_sources CONFIGURE_DEPENDS bench/*.cpp)
add_executable(tessarel-bench EXCLUDE_FROM_ALL ${bench_sources})
tessarel_own_code(tessarel-bench)
target_link_libraries(tessarel-bench PRIVATE TessarelRig benchmark::benchmark Xrandr)

# A plug-in that takes down whoever scans it.
add_library(CrashingPlugin MODULE EXCLUDE_FROM_ALL tests/programs/CrashingPlugin.cpp)
set_target_properties(CrashingPlugin PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/fixtures/CrashingPlugin.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")

# A host that makes and deletes an instance of a VST3 at once, round after round.
add_executable(tessarel-open-cold EXCLUDE_FROM_ALL tests/programs/OpenCold.cpp)
tessarel_use_juce_headers(tessarel-open-cold)
target_link_libraries(tessarel-open-cold PRIVATE Tessarel)

# The least VST3 that JUCE makes, from the same JUCE, to tell a host's faults from ours.
juce_add_plugin(MinimalPlugin
    PRODUCT_NAME Minimal
    COMPANY_NAME "Ferrowind Software"
    BUNDLE_ID com.ferrowind.minimal
    PLUGIN_MANUFACTURER_CODE Frwd
    PLUGIN_CODE Mnml
    FORMATS VST3
    VST3_AUTO_MANIFEST FALSE)
set_target_properties(MinimalPlugin MinimalPlugin_VST3 PROPERTIES EXCLUDE_FROM_ALL TRUE)
target_sources(MinimalPlugin PRIVATE tests/programs/MinimalPlugin.cpp)
target_compile_definitions(MinimalPlugin PUBLIC JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_VST3_CAN_REPLACE_VST2=0)
target_link_libraries(MinimalPlugin PRIVATE juce::juce_audio_processors)
target_compile_options(MinimalPlugin PRIVATE -Wno-deprecated-declarations) # As for the archive of JUCE in the product.
set_target_properties(MinimalPlugin_VST3 PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/fixtures/Minimal.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")

if(TESSAREL_SANITIZERS)
    target_link_options(MinimalPlugin_VST3 PRIVATE LINKER:-z,undefs) # The program that loads it brings the sanitizer.
endif()

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER test_sources EXCLUDE REGEX "/tests/programs/")

# Assertion macros are slow to optimise and gain nothing by it.
tessarel_add_precompiled_header(PrecompiledTests gmock/gmock.h gtest/gtest.h)
target_compile_options(PrecompiledTests PRIVATE -O0)
target_link_libraries(PrecompiledTests PRIVATE GTest::gmock)

add_executable(tessarel-tests EXCLUDE_FROM_ALL ${test_sources})
tessarel_own_code(tessarel-tests PrecompiledTests)
target_include_directories(tessarel-tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_options(tessarel-tests PRIVATE -O0)
target_link_libraries(tessarel-tests PRIVATE TessarelRig GTest::gmock PkgConfig::HTTPLIB)
add_dependencies(tessarel-tests Tessarel_VST3 Tessarel_Standalone tessarel-rig CrashingPlugin tessarel-open-cold MinimalPlugin_VST3)

gtest_discover_tests(tessarel-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
add_test(NAME IncludesFollowTheLayers COMMAND "${PROJECT_SOURCE_DIR}/scripts/check-layers")
add_test(NAME ConfiguresWithoutWarnings COMMAND "${PROJECT_SOURCE_DIR}/scripts/check-configure-log" "${CMAKE_BINARY_DIR}/configure.log")
set_tests_properties(ConfiguresWithoutWarnings PROPERTIES SKIP_RETURN_CODE 77)

add_executable(tessarel-service EXCLUDE_FROM_ALL tests/programs/Service.cpp tests/support/StandInService.cpp tests/support/StandInStore.cpp)
tessarel_own_code(tessarel-service)
target_include_directories(tessarel-service PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(tessarel-service PRIVATE Tessarel PkgConfig::HTTPLIB)

option(TESSAREL_FUZZ "Instrument our code for libFuzzer, and offer the target tessarel-fuzz" OFF)

if(TESSAREL_FUZZ)
    # What -fsanitize=fuzzer-no-link stands for. That flag itself would rule out the precompiled header.
    target_compile_options(TessarelCode PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table,trace-cmp)

    add_executable(tessarel-fuzz EXCLUDE_FROM_ALL tests/programs/Fuzz.cpp)
    tessarel_own_code(tessarel-fuzz)
    target_link_libraries(tessarel-fuzz PRIVATE TessarelRig)
    target_link_options(tessarel-fuzz PRIVATE -fsanitize=fuzzer)
endif()

#include "support/Folders.h"

namespace tessarel
{
namespace
{
juce::File& machineDataFolder()
{
    static auto folder = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    return folder;
}

juce::File makersFolderIn (const juce::File& dataFolder)
{
#if JUCE_MAC
    return dataFolder.getChildFile ("Application Support/Ferrowind Software");
#else
    return dataFolder.getChildFile ("Ferrowind Software");
#endif
}
} // namespace

// clang-format off
juce::File appDir()              { return makersFolderIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)); }
juce::File presetDir()           { return appDir().getChildFile ("Presets"); }
juce::File downloadDirectory()   { return appDir().getChildFile ("Downloads"); }
juce::File mediaDirectory()      { return downloadDirectory().getChildFile ("API/Media"); }
juce::File settingsDir()         { return appDir().getChildFile ("Settings"); }
juce::File libraryDir()          { return appDir().getChildFile ("Library"); }
juce::File updateDir()           { return appDir().getChildFile ("Updates"); }
juce::File crashLogFile()        { return appDir().getChildFile ("crashLog"); }
juce::File factoryPresetDir()    { return makersFolderIn (machineDataFolder()).getChildFile ("Presets"); }
juce::File factoryDownloadsDir() { return makersFolderIn (machineDataFolder()).getChildFile ("Downloads"); }
// clang-format on

void setMachineDataFolder (const juce::File& folder)
{
    machineDataFolder() = folder;
}
} // namespace tessarel

#include "host/CustomPluginScanner.h"
#include "product/TessarelProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace tessarel
{
namespace
{
constexpr auto deviceStateKey = "audioDeviceState";
constexpr auto lastSessionKey = "lastSession";

/** The product on the machine's audio and MIDI devices, carrying on where the last run ended. It opens without a device too. */
class MainWindow final : public juce::DocumentWindow
{
public:
    MainWindow() : DocumentWindow (JucePlugin_Name, juce::Colours::black, allButtons)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        product = std::make_unique<TessarelProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        product->setPlayHead (&product->sharedData->playHead);

        if (const auto* session = product->getSettings()[lastSessionKey].getBinaryData())
            product->setStateInformation (session->getData(), (int) session->getSize());

        openDevices();
        showEditor();
    }

    ~MainWindow() override
    {
        clearContentComponent();
        closeDevices();

        juce::MemoryBlock session;
        product->getStateInformation (session);
        product->setSetting (lastSessionKey, session);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

private:
    void openDevices()
    {
        auto& devices = product->sharedData->getDeviceManager();
        devices.initialise (2, 2, juce::parseXML (product->getSettings()[deviceStateKey].toString()).get(), true);
        player.setProcessor (product.get());
        devices.addAudioCallback (&player);
        devices.addMidiInputDeviceCallback ({}, &player);
    }

    void closeDevices()
    {
        auto& devices = product->sharedData->getDeviceManager();
        devices.removeMidiInputDeviceCallback ({}, &player);
        devices.removeAudioCallback (&player);
        player.setProcessor (nullptr);

        if (const auto deviceState = devices.createStateXml())
            product->setSetting (deviceStateKey, deviceState->toString());
    }

    void showEditor()
    {
        auto* editor = product->createEditorIfNeeded();
        setUsingNativeTitleBar (true);
        setContentOwned (editor, true);
        setResizable (editor->isResizable(), false);

        if (const auto* limits = editor->getConstrainer())
            setResizeLimits (limits->getMinimumWidth(), limits->getMinimumHeight(), limits->getMaximumWidth(), limits->getMaximumHeight());

        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    std::unique_ptr<TessarelProcessor> product;
    juce::AudioProcessorPlayer player;
};

class Application final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }

    void initialise (const juce::String& commandLine) override
    {
        if (checkPluginScannerWorker (commandLine))
            return;

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << "Tessarel needs a display.\n";
            setApplicationReturnValue (1);
            return quit();
        }

        window = std::make_unique<MainWindow>();
    }

    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<MainWindow> window;
};
} // namespace
} // namespace tessarel

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new tessarel::Application();
}

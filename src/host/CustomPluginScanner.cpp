#include "host/CustomPluginScanner.h"

#include "core/EffectChain.h"

#include <condition_variable>

namespace tessarel
{
namespace
{
constexpr auto processUID = "FwScanner";

using Descriptions = juce::OwnedArray<juce::PluginDescription>;

void runOnMessageThread (std::function<void()> work)
{
    const auto call = [] (void* function) -> void*
    {
        (*static_cast<std::function<void()>*> (function))();
        return nullptr;
    };

    juce::MessageManager::getInstance()->callFunctionOnMessageThread (call, &work);
}

/** A version 3 Audio Unit describes itself only once it exists, and needs the message loop to come into being. */
void readAudioUnitV3 (juce::AudioPluginFormat& format, Descriptions& result, const juce::String& identifier)
{
    constexpr auto timeoutMs = 9999u;

    // Shared with the callback, which may come after we have given up.
    const auto found = std::make_shared<std::optional<juce::Array<juce::PluginDescription>>>();

    juce::PluginDescription wanted;
    wanted.fileOrIdentifier = identifier;
    format.createPluginInstanceAsync (wanted, 44100, 512,
                                      [found] (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String&)
                                      {
                                          if (found->emplace(); instance != nullptr)
                                              (*found)->add (instance->getPluginDescription());
                                      });

    for (const auto start = juce::Time::getMillisecondCounter(); ! *found && juce::Time::getMillisecondCounter() - start < timeoutMs;)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    for (const auto& description : found->value_or (juce::Array<juce::PluginDescription>()))
        result.add (new juce::PluginDescription (description));
}

void examine (juce::AudioPluginFormat& format, Descriptions& result, const juce::String& fileOrIdentifier)
{
    if (format.getName() == "AudioUnit" && fileOrIdentifier.containsIgnoreCase ("AUv3"))
        runOnMessageThread ([&] { readAudioUnitV3 (format, result, fileOrIdentifier); });
    else
        format.findAllTypesForFile (result, fileOrIdentifier);
}

/** A request is the format's name and the file, each ended by a zero byte. The reply is an XML "LIST" of descriptions. */
class PluginScannerWorker final : public juce::ChildProcessWorker,
                                  private juce::DeletedAtShutdown
{
public:
    PluginScannerWorker() { addPluginFormats (formats); }

    void handleMessageFromCoordinator (const juce::MemoryBlock& request) override
    {
        if (request.isEmpty())
            return;

        juce::MemoryInputStream stream (request, false);
        const auto formatName = stream.readString();
        const auto fileOrIdentifier = stream.readString();

        // The message thread takes requests one at a time, and this one stays free to answer the coordinator's pings.
        juce::MessageManager::callAsync ([=, this] { reply (formatName, fileOrIdentifier); });
    }

    void handleConnectionLost() override { juce::JUCEApplicationBase::quit(); }

private:
    void reply (const juce::String& formatName, const juce::String& fileOrIdentifier)
    {
        Descriptions found;

        for (auto* format : formats.getFormats())
            if (format->getName() == formatName)
                examine (*format, found, fileOrIdentifier);

        juce::XmlElement list ("LIST");

        for (const auto* description : found)
            list.addChildElement (description->createXml().release());

        const auto text = list.toString();
        sendMessageToCoordinator ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
    }

    juce::AudioPluginFormatManager formats;
};
} // namespace

bool checkPluginScannerWorker (const juce::String& commandLine)
{
    auto worker = std::make_unique<PluginScannerWorker>();

    if (! worker->initialiseFromCommandLine (commandLine, processUID))
        return false;

    worker.release(); // Deleted at shutdown.
    return true;
}

std::unique_ptr<juce::KnownPluginList::CustomScanner> createPluginScanner()
{
    const auto isApplication = juce::JUCEApplicationBase::isStandaloneApp();
    return std::make_unique<CustomPluginScanner> (isApplication ? juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                                                : juce::File());
}

//==============================================================================
class CustomPluginScanner::Superprocess final : private juce::ChildProcessCoordinator
{
public:
    // The connection may be lost while the worker is being launched, so a launch must not overwrite that.
    explicit Superprocess (const juce::File& program)
    {
        if (! launchWorkerProcess (program, processUID, 0, 0))
            isLost = true;
    }

    ~Superprocess() override { killWorkerProcess(); }

    /** Nothing when the worker is lost or the scan is cancelled. */
    std::optional<juce::String> ask (const juce::MemoryBlock& request, const CustomScanner& scan)
    {
        std::unique_lock lock (mutex);
        reply.reset();
        lock.unlock();

        if (isLost || ! sendMessageToWorker (request))
            return {};

        lock.lock();

        while (! reply && ! isLost && ! scan.shouldExit())
            signal.wait_for (lock, std::chrono::milliseconds (50));

        return reply;
    }

private:
    void handleMessageFromWorker (const juce::MemoryBlock& message) override
    {
        const std::scoped_lock lock (mutex);
        reply = message.toString();
        signal.notify_one();
    }

    void handleConnectionLost() override
    {
        isLost = true;
        signal.notify_one();
    }

    std::mutex mutex;
    std::condition_variable signal;
    std::optional<juce::String> reply;
    std::atomic<bool> isLost { false };
};

CustomPluginScanner::CustomPluginScanner (juce::File program) : workerProgram (std::move (program)) {}
CustomPluginScanner::~CustomPluginScanner() = default;

bool CustomPluginScanner::findPluginTypesFor (juce::AudioPluginFormat& format, Descriptions& result, const juce::String& fileOrIdentifier)
{
    if (workerProgram == juce::File())
    {
        examine (format, result, fileOrIdentifier);
        return true;
    }

    const std::scoped_lock lock (coordinatorLock);

    if (coordinator == nullptr)
        coordinator = std::make_unique<Superprocess> (workerProgram);

    juce::MemoryOutputStream request;
    request.writeString (format.getName());
    request.writeString (fileOrIdentifier);
    const auto reply = coordinator->ask (request.getMemoryBlock(), *this);

    if (! reply)
    {
        coordinator.reset();
        return shouldExit();
    }

    if (const auto list = juce::parseXML (*reply))
        for (const auto* element : list->getChildIterator())
            if (juce::PluginDescription description; description.loadFromXml (*element))
                result.add (new juce::PluginDescription (description));

    return true;
}

void CustomPluginScanner::scanFinished()
{
    const std::scoped_lock lock (coordinatorLock);
    coordinator.reset();
}
} // namespace tessarel

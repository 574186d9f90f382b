#include "support/BackgroundRelease.h"

#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessarel
{
namespace
{
// Freeing this many nodes, or giving back this many bytes, takes about a millisecond, which the caller may as well spend.
constexpr int nodesFreedInPlace = 10'000;
constexpr size_t bytesFreedInPlace = 8 << 20;

// How many nodes are freed between two looks at whether the process is ending: a few milliseconds' worth.
constexpr int nodesBetweenStopChecks = 4096;

/** Looks at no more nodes than it takes to tell. */
bool hasMoreNodesThan (const juce::ValueTree& tree, int& numNodes)
{
    if (--numNodes < 0)
        return true;

    for (const auto& child : tree)
        if (hasMoreNodesThan (child, numNodes))
            return true;

    return false;
}

bool isLarge (const juce::ValueTree& tree)
{
    auto numNodes = nodesFreedInPlace;
    return hasMoreNodesThan (tree, numNodes);
}

/** Frees the nodes one by one from the last leaf back, where JUCE frees a whole subtree at once. Returns false when it was
    asked to stop first; the tree then holds what is left.
*/
bool dismantle (juce::ValueTree& tree, const std::atomic<bool>& shouldStop)
{
    std::vector<juce::ValueTree> path { tree };

    for (int numFreed = 0; ! path.empty();)
    {
        auto node = path.back();
        const auto numChildren = node.getNumChildren();

        if (numChildren == 0)
        {
            path.pop_back();
            continue;
        }

        if (auto last = node.getChild (numChildren - 1); last.getNumChildren() > 0)
        {
            path.push_back (std::move (last));
            continue;
        }

        node.removeChild (numChildren - 1, nullptr);

        if (++numFreed % nodesBetweenStopChecks == 0 && shouldStop)
            return false;
    }

    tree = {};
    return true;
}

/** Read without making the releaser, which must not be made before a tree is. */
std::atomic<bool> isFreeing { false };

/** glibc keeps freed memory for later allocations, and gives back only what it is asked to. */
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}

struct Released
{
    std::vector<juce::ValueTree> trees;
    std::vector<std::shared_ptr<void>> buffers; ///< Whatever each is, it is freed with the last reference.

    bool isEmpty() const { return trees.empty() && buffers.empty(); }
};

class Releaser
{
public:
    /** A tree made here makes the statics that freeing one uses, the pool of names and JUCE's count of nodes, which are then
        destroyed after this.
    */
    Releaser() { std::ignore = juce::ValueTree ("Releaser"); }

    /** The process is ending, and the worker is gone before the statics that freeing uses. Where JUCE counts its objects to
        report those that are left, what is left is freed first. Elsewhere it goes with the process, which freeing it would
        only keep from ending.
    */
    ~Releaser()
    {
#if ! JUCE_CHECK_MEMORY_LEAKS
        isEnding = true;
#endif

        if (worker.joinable())
            worker.join();

        if (isEnding)
            leaveToTheProcess (std::exchange (pending, {}));
    }

    void add (juce::ValueTree tree)
    {
        const std::scoped_lock lock (pendingLock);
        pending.trees.push_back (std::move (tree));
        startWorking();
    }

    void add (std::shared_ptr<void> buffer)
    {
        const std::scoped_lock lock (pendingLock);
        pending.buffers.push_back (std::move (buffer));
        startWorking();
    }

private:
    /** With the lock held. */
    void startWorking()
    {
        if (isFreeing.exchange (true))
            return;

        // A worker that has said it is done has nothing left to do but return.
        if (worker.joinable())
            worker.join();

        worker = std::thread ([this] { run(); });
    }

    void run()
    {
        for (auto released = takePending(); ! released.isEmpty(); released = takePending())
        {
            released.buffers.clear();

            for (auto& tree : released.trees)
                if (! dismantle (tree, isEnding))
                    return leaveToTheProcess (std::move (released));

            returnFreedMemory();
        }
    }

    Released takePending()
    {
        const std::scoped_lock lock (pendingLock);
        isFreeing = ! pending.isEmpty();
        return std::exchange (pending, {});
    }

    /** Kept where nothing frees it. */
    static void leaveToTheProcess (Released released)
    {
        static auto* const left = new std::vector<Released>();
        left->push_back (std::move (released));
    }

    std::mutex pendingLock;
    Released pending;
    std::atomic<bool> isEnding { false };
    std::thread worker;
};

Releaser& releaser()
{
    static Releaser instance;
    return instance;
}
} // namespace

void releaseInBackground (juce::ValueTree&& tree)
{
    auto released = std::move (tree);

    if (released.getReferenceCount() == 1 && isLarge (released))
        releaser().add (std::move (released));
}

void releaseInBackground (std::string&& text)
{
    auto released = std::move (text);

    if (released.capacity() > bytesFreedInPlace)
        releaser().add (std::make_shared<std::string> (std::move (released)));
}

void releaseInBackground (juce::MemoryBlock&& bytes)
{
    auto released = std::move (bytes);

    if (released.getSize() > bytesFreedInPlace)
        releaser().add (std::make_shared<juce::MemoryBlock> (std::move (released)));
}

bool isReleasingInBackground()
{
    return isFreeing;
}
} // namespace tessarel

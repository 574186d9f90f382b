#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Lets go of what a long document was read into away from the thread that read it. A tree of a few million nodes takes a second
    to free, and a buffer of hundreds of megabytes tens of milliseconds: a worker that is asked to stop should not spend them, nor
    the owner that waits for that worker. And the allocator keeps what such a tree held unless it is asked to give it back, which
    this does once the tree is freed.
    Any thread but the audio thread.
*/
namespace tessarel
{
/** Takes the caller's reference to the tree. When that was the last one, a small tree is freed here and now and a large one on
    a thread of its own, which exists while there is something to free. That thread stops when the process ends, and leaves
    what it has not freed yet to go with the process.
    Hand over only a tree of which no other thread holds a part.
*/
void releaseInBackground (juce::ValueTree&&);

/** The same for a buffer, which is large when it holds many megabytes. */
void releaseInBackground (std::string&&);
void releaseInBackground (juce::MemoryBlock&&);

/** Whether what was handed over is still being freed. */
bool isReleasingInBackground();
} // namespace tessarel

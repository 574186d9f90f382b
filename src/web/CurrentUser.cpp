#include "web/CurrentUser.h"

namespace tessarel::currentUser
{
namespace
{
struct Record
{
    juce::CriticalSection lock;
    juce::ValueTree tree { "userData" };
};

Record& record()
{
    static Record instance;
    return instance;
}
} // namespace

void referTo (juce::ValueTree userData)
{
    const juce::ScopedLock lock (getLock());
    record().tree = userData.isValid() ? userData : juce::ValueTree ("userData");
}

juce::CriticalSection& getLock()
{
    return record().lock;
}

bool has (const juce::Identifier& key)
{
    const juce::ScopedLock lock (getLock());
    return record().tree.hasProperty (key);
}

juce::var get (const juce::Identifier& key, const juce::var& fallback)
{
    const juce::ScopedLock lock (getLock());
    return record().tree.getProperty (key, fallback);
}

void set (const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock lock (getLock());
    record().tree.setProperty (key, value, nullptr);
}

juce::String email()
{
    return get ("email");
}

int id()
{
    return get ("id", -1);
}
} // namespace tessarel::currentUser

#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tessarel
{
/** A value that the audio thread reads while other threads replace it.

    Readers never wait, allocate or free, and may nest. Writers wait only for each other: a version that is still being read is put
    aside, and freed by a later write or by the destructor.
*/
template <typename Value>
class Published
{
public:
    explicit Published (Value initial = {}) : current (new Value (std::move (initial))) {}
    ~Published() { delete current.load(); }

    /** Keeps one version alive for as long as it is in scope. */
    class Reader
    {
    public:
        explicit Reader (const Published& source) noexcept : numReaders (source.numReaders)
        {
            ++numReaders;
            value = source.current.load();
        }

        ~Reader() { --numReaders; }

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

        const Value& operator*() const noexcept { return *value; }
        const Value* operator->() const noexcept { return value; }

    private:
        std::atomic<int>& numReaders;
        const Value* value;
    };

    /** Any thread. Name the result before looping over it: a range-for does not keep a temporary Reader alive. */
    [[nodiscard]] Reader read() const noexcept { return Reader (*this); }

    /** Publishes a copy of the value that `edit` has changed. Not for the audio thread. */
    template <typename Edit>
    void update (Edit&& edit)
    {
        Versions unread; // Freed once the lock is released, so that their destructors may do anything.
        const std::scoped_lock lock (writeLock);

        auto next = std::make_unique<Value> (*current.load());
        edit (*next);
        retired.emplace_back (current.exchange (next.release()));

        if (numReaders == 0)
            unread.swap (retired);
    }

    void set (Value next)
    {
        update ([&] (Value& value) { value = std::move (next); });
    }

private:
    using Versions = std::vector<std::unique_ptr<Value>>;

    std::atomic<Value*> current;
    mutable std::atomic<int> numReaders { 0 };
    std::mutex writeLock;
    Versions retired;
};
} // namespace tessarel

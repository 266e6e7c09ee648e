// JUCE 7.0.5's plug-in message thread (juce_LinuxMessageThread.h, used by the LV2, VST 2.4 and
// VST3 clients) asks its queue for work and, finding none, sleeps 1 ms: a thousand wake-ups a
// second in every process that has the plug-in loaded, editor open or not. Three of its calls go
// into JUCE's modules, and the linker hands them to the wrappers below (--wrap, see
// plugin/FormatShims.cmake):
// - the thread reporting itself started, once the event loop and the display are set up and before
//   the host gets the plug-in (so before it can process): everything that allocates happens here;
// - the queue check: on that thread an empty queue now waits in poll() on the event loop's
//   descriptors until one of them is ready or they change; JUCE's loop then dispatches as before;
// - the request to stop, which ends the wait.

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

extern "C"
{
    bool __real__ZN4juce32dispatchNextMessageOnSystemQueueEb (bool returnIfNoPendingMessages);
    bool __wrap__ZN4juce32dispatchNextMessageOnSystemQueueEb (bool returnIfNoPendingMessages);
    void __real__ZNK4juce13WaitableEvent6signalEv (const juce::WaitableEvent*);
    void __wrap__ZNK4juce13WaitableEvent6signalEv (const juce::WaitableEvent*);
    void __real__ZN4juce6Thread22signalThreadShouldExitEv (juce::Thread*);
    void __wrap__ZN4juce6Thread22signalThreadShouldExitEv (juce::Thread*);
}

namespace
{
class MessageThreadWaiter final : private juce::LinuxEventLoopInternal::Listener
{
public:
    ~MessageThreadWaiter() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        if (wakeFd >= 0)
            ::close (wakeFd);
    }

    // On the message thread as it reports itself started; once per thread. The listener stays
    // registered with the event loop; registering again finds it there.
    void prepareIfOnMessageThread()
    {
        if (checkedThread)
            return;
        checkedThread = true;
        const auto* thread = juce::Thread::getCurrentThread();
        if (thread == nullptr || thread->getThreadName() != "JUCE Plugin Message Thread")
            return;
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        descriptorsChanged = false;
        readDescriptors();
        onMessageThread = true;
    }

    // Blocks the message thread until the event loop has something to dispatch, its descriptors
    // change or the thread is asked to stop (or a second has passed, should a wake-up be missed).
    // Allocates nothing once prepared: tests of the audio thread count every thread's allocations.
    void waitIfOnMessageThread()
    {
        if (onMessageThread)
            waitForEvents();
    }

    void wake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof one);
    }

private:
    void waitForEvents()
    {
        if (wakeFd < 0)
            return juce::Thread::sleep (1);
        if (juce::Thread::currentThreadShouldExit())
            return;
        if (descriptorsChanged.exchange (false))
            readDescriptors();
        ::poll (pollFds.data(), static_cast<nfds_t> (pollFds.size()), 1000);

        std::uint64_t wakes;
        while (::read (wakeFd, &wakes, sizeof wakes) > 0)
        {
        }
    }

    void readDescriptors()
    {
        pollFds.assign (1, { wakeFd, POLLIN, 0 });
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            pollFds.push_back ({ fd, POLLIN, 0 });
    }

    void fdCallbacksChanged() override
    {
        descriptorsChanged = true;
        wake();
    }

    const int wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::atomic<bool> descriptorsChanged { false };
    std::vector<pollfd> pollFds;
    // JUCE's plug-in message thread is known by the name JUCE gives it; no other thread of ours
    // runs JUCE's queue.
    static thread_local bool checkedThread, onMessageThread;
};

thread_local bool MessageThreadWaiter::checkedThread = false;
thread_local bool MessageThreadWaiter::onMessageThread = false;
MessageThreadWaiter waiter;
} // namespace

extern "C" void __wrap__ZNK4juce13WaitableEvent6signalEv (const juce::WaitableEvent* event)
{
    waiter.prepareIfOnMessageThread();
    __real__ZNK4juce13WaitableEvent6signalEv (event);
}

extern "C" bool __wrap__ZN4juce32dispatchNextMessageOnSystemQueueEb (bool returnIfNoPendingMessages)
{
    if (__real__ZN4juce32dispatchNextMessageOnSystemQueueEb (returnIfNoPendingMessages))
        return true;
    if (returnIfNoPendingMessages)
        waiter.waitIfOnMessageThread();
    return false;
}

extern "C" void __wrap__ZN4juce6Thread22signalThreadShouldExitEv (juce::Thread* thread)
{
    __real__ZN4juce6Thread22signalThreadShouldExitEv (thread);
    waiter.wake();
}

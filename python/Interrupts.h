// Ctrl-C during a long call: the computation, which runs without the interpreter lock, asks
// between blocks whether a signal's Python handler wants to interrupt it.
#ifndef QORCLD_PYTHON_INTERRUPTS_H
#define QORCLD_PYTHON_INTERRUPTS_H

#include <chrono>

namespace qorcld_python {

// Notes the main thread; called once, when the module is imported.
void InitializeInterrupts();

class InterruptCheck
{
public:
    // `withoutLock`: the calling thread has released the interpreter lock, which Pending
    // takes back; a check made without it does nothing.
    explicit InterruptCheck(bool withoutLock);

    // Runs the handlers of pending signals and returns true when one raised (Ctrl-C raises
    // KeyboardInterrupt), with that exception set; false otherwise. Python runs handlers only
    // in the main thread, so only there is the lock taken, briefly, and at most once every
    // kInterval: an interrupt ends a call within about that time plus one block.
    bool Pending();

    static constexpr std::chrono::milliseconds kInterval{20};

private:
    bool _Checks;
    std::chrono::steady_clock::time_point _Next;
};

} // namespace qorcld_python

#endif

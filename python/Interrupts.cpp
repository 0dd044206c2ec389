// Checks for pending signals from the main thread, with the interpreter lock taken back.
#include "Interrupts.h"

#include <pybind11/pybind11.h>

#include "QORCldRounding.h"

namespace qorcld_python {

namespace py = pybind11;

namespace {

unsigned long gMainThread = 0;

} // namespace

void InitializeInterrupts()
{
    gMainThread =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
}

InterruptCheck::InterruptCheck(bool withoutLock)
    : _Checks(withoutLock && PyThread_get_thread_ident() == gMainThread),
      _Next(std::chrono::steady_clock::now() + kInterval)
{
}

bool InterruptCheck::Pending()
{
    if (!_Checks) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < _Next) return false;
    _Next = now + kInterval;
    bool raised;
    {
        py::gil_scoped_acquire lock;
        raised = PyErr_CheckSignals() != 0;
    }
    // A handler runs any Python code, which may have set a rounding direction behind the
    // library's back: a guard reads the direction afresh, and round-to-nearest is set again.
    {
        const QORCldRounding reread;
    }
    QORCldRounding::SetNearestMode();
    return raised;
}

} // namespace qorcld_python

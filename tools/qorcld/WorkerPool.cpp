// The pool: each task has a number; a helper runs its part of every task
// whose number it has not seen yet, and the caller waits for all of them.
#include "WorkerPool.h"

namespace qorcld_tool {

WorkerPool::WorkerPool(unsigned threads)
{
    for (unsigned i = 1; i < threads; ++i) _Helpers.emplace_back([this, i] { Help(i); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(_Mutex);
        _Ending = true;
    }
    _Changed.notify_all();
    for (std::thread& helper : _Helpers) helper.join();
}

void WorkerPool::Run(const std::function<void(unsigned)>& part)
{
    {
        const std::lock_guard<std::mutex> lock(_Mutex);
        _Part = &part;
        ++_Task;
        _Running = static_cast<unsigned>(_Helpers.size());
        _Error = nullptr;
    }
    _Changed.notify_all();
    std::exception_ptr error;
    try {
        part(0);
    } catch (...) {
        error = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(_Mutex);
    _Changed.wait(lock, [this] { return _Running == 0; });
    if (!error) error = _Error;
    if (error) std::rethrow_exception(error);
}

void WorkerPool::Help(unsigned index)
{
    unsigned long long seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> lock(_Mutex);
        _Changed.wait(lock, [&] { return _Ending || _Task != seen; });
        if (_Ending) return;
        seen = _Task;
        const std::function<void(unsigned)>& part = *_Part;
        lock.unlock();
        std::exception_ptr error;
        try {
            part(index);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !_Error) _Error = error;
        if (--_Running == 0) _Changed.notify_all();
    }
}

} // namespace qorcld_tool

// A few threads that run the parts of one task at once and wait between
// tasks: the XYZ reader parses the parts of each buffer of lines on them.
#ifndef QORCLD_TOOL_WORKER_POOL_H
#define QORCLD_TOOL_WORKER_POOL_H

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qorcld_tool {

class WorkerPool
{
public:
    // `threads` parts at once, the calling thread running one of them.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned Size() const { return static_cast<unsigned>(_Helpers.size()) + 1; }
    // Runs part(i) for every i < Size() at once, part(0) on the calling
    // thread, and returns when all have; rethrows the first exception one threw.
    void Run(const std::function<void(unsigned)>& part);

private:
    void Help(unsigned index);

    std::mutex _Mutex;
    std::condition_variable _Changed;
    const std::function<void(unsigned)>* _Part = nullptr;
    unsigned long long _Task = 0; // counts the tasks started
    unsigned _Running = 0;        // helpers still in the current task
    bool _Ending = false;
    std::exception_ptr _Error;
    std::vector<std::thread> _Helpers;
};

} // namespace qorcld_tool

#endif

// The block queue: one mutex and one condition for both sides, which wait
// only when their next block is not there yet.
#include "BlockQueue.h"

namespace qorcld_tool {

BlockQueue::BlockQueue(std::size_t blocks)
{
    for (std::size_t i = 0; i < blocks; ++i) {
        _Blocks.push_back(std::make_unique<PointBlock>());
        _Empty.push_back(_Blocks.back().get());
    }
}

PointBlock* BlockQueue::Exchange(PointBlock* filled, bool last)
{
    std::unique_lock<std::mutex> lock(_Mutex);
    if (filled) _Filled.push_back(filled);
    if (last) _Ended = true;
    _Changed.notify_all();
    if (last) return nullptr;
    _Changed.wait(lock, [this] { return !_Empty.empty() || _Stopped; });
    if (_Stopped) throw Stopped();
    PointBlock* block = _Empty.back();
    _Empty.pop_back();
    return block;
}

void BlockQueue::Fail(std::exception_ptr error)
{
    const std::lock_guard<std::mutex> lock(_Mutex);
    _Error = error;
    _Ended = true;
    _Changed.notify_all();
}

PointBlock* BlockQueue::Next()
{
    std::unique_lock<std::mutex> lock(_Mutex);
    _Changed.wait(lock, [this] { return !_Filled.empty() || _Ended; });
    // After an error the blocks still queued are of no use: the run fails.
    if (_Filled.empty() || _Error) return nullptr;
    PointBlock* block = _Filled.front();
    _Filled.pop_front();
    return block;
}

void BlockQueue::Recycle(PointBlock* block)
{
    block->Clear();
    const std::lock_guard<std::mutex> lock(_Mutex);
    _Empty.push_back(block);
    _Changed.notify_all();
}

void BlockQueue::Stop()
{
    const std::lock_guard<std::mutex> lock(_Mutex);
    _Stopped = true;
    _Changed.notify_all();
}

std::exception_ptr BlockQueue::Error()
{
    const std::lock_guard<std::mutex> lock(_Mutex);
    return _Error;
}

} // namespace qorcld_tool

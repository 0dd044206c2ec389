// Blocks passed from the thread that reads to the thread that classifies: a
// few in flight, each reused, so that reading overlaps classifying and memory
// stays bounded whatever the input's size.
#ifndef QORCLD_TOOL_BLOCK_QUEUE_H
#define QORCLD_TOOL_BLOCK_QUEUE_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "PointReader.h"

namespace qorcld_tool {

class BlockQueue : public BlockSink
{
public:
    // What Exchange throws once the classifying side has stopped.
    struct Stopped {
    };

    explicit BlockQueue(std::size_t blocks);

    // The reading side: hands `filled` over and waits for an empty block.
    PointBlock* Exchange(PointBlock* filled, bool last) override;
    // The reading side ends with an error instead.
    void Fail(std::exception_ptr error);

    // The classifying side: the next filled block, in the order handed
    // over; null once the reading side has ended and every block was taken,
    // or at once after an error.
    PointBlock* Next();
    void Recycle(PointBlock* block);
    // Makes the reading side's next Exchange throw Stopped.
    void Stop();
    // The reading side's error, once Next has returned null.
    std::exception_ptr Error();

private:
    std::mutex _Mutex;
    std::condition_variable _Changed;
    std::vector<std::unique_ptr<PointBlock>> _Blocks;
    std::vector<PointBlock*> _Empty;
    std::deque<PointBlock*> _Filled;
    bool _Ended = false;
    bool _Stopped = false;
    std::exception_ptr _Error;
};

} // namespace qorcld_tool

#endif

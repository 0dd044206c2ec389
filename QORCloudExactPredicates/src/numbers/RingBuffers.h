// The ring extension's component buffers inside the library: a block owned
// for the length of a computation, and scratch space for temporaries that
// never reach the caller. Internal to the library; never installed.
#ifndef QORCLD_RING_BUFFERS_H
#define QORCLD_RING_BUFFERS_H

#include "QORCldFloatRingExtension.h"

namespace qorcld {
// Temporaries of up to this many components live on the stack.
constexpr int kInlineComponents = 64;
} // namespace qorcld

// A block from _ObtainComponents, given back when its owner's scope ends (by
// an exception too) unless it has been handed over to a number.
class QORCldFloatRingExtension::_Block
{
public:
    explicit _Block(long long componentCount) : _Components(_ObtainComponents(componentCount)) {}
    ~_Block()
    {
        if (_Components) _GiveBackComponents(_Components);
    }
    _Block(const _Block&) = delete;
    _Block& operator=(const _Block&) = delete;

    // Null when the block could not be obtained.
    double* Components() const { return _Components; }

    // The number holding the block's first count components (count >= 1); the
    // block is the number's from then on.
    QORCldFloatRingExtension HandOver(int count)
    {
        double* const components = _Components;
        _Components = nullptr;
        return QORCldFloatRingExtension(components, count);
    }

private:
    double* _Components;
};

// Room for componentCount components: on the stack up to InlineCapacity,
// else a block from the allocator for the length of the scope.
template <int InlineCapacity>
class QORCldFloatRingExtension::_ScratchBuffer
{
public:
    explicit _ScratchBuffer(long long componentCount)
        : _HeapBlock(componentCount <= InlineCapacity ? nullptr
                                                      : _ObtainComponents(componentCount)),
          _Components(componentCount <= InlineCapacity ? _Inline : _HeapBlock)
    {
    }
    ~_ScratchBuffer()
    {
        if (_HeapBlock) _GiveBackComponents(_HeapBlock);
    }
    _ScratchBuffer(const _ScratchBuffer&) = delete;
    _ScratchBuffer& operator=(const _ScratchBuffer&) = delete;

    // Null when a block was needed and could not be obtained.
    double* Components() const { return _Components; }

private:
    double* const _HeapBlock;
    double* const _Components;
    double _Inline[InlineCapacity];
};

#endif

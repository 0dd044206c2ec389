// The ring extension's component buffers inside the library: access to its
// allocator rule, a block owned for the length of a computation, and scratch
// space for temporaries that never reach the caller. Internal to the
// library; never installed.
#ifndef QORCLD_RING_BUFFERS_H
#define QORCLD_RING_BUFFERS_H

#include "QORCldFloatRingExtension.h"

namespace qorcld {

// Temporaries of up to this many components live on the stack.
constexpr int kInlineComponents = 64;

// The ring's buffer operations, for the library's own code.
class RingAccess
{
public:
    // A block of componentCount components by the allocator rule; null when
    // none can be obtained.
    static double* Obtain(long long componentCount)
    {
        return QORCldFloatRingExtension::_ObtainComponents(componentCount);
    }
    // Gives back a block from Obtain; null is ignored.
    static void GiveBack(double* components)
    {
        QORCldFloatRingExtension::_GiveBackComponents(components);
    }
    // The number that adopts a block from Obtain holding count >= 1 components.
    static QORCldFloatRingExtension Adopt(double* components, int count)
    {
        return QORCldFloatRingExtension(components, count);
    }
    // Gives x's buffer back and copies count components into a buffer of its
    // own, as assignment does; the components must not lie in x's buffer.
    static void Assign(QORCldFloatRingExtension& x, int count, const double* components)
    {
        x._Assign(count, components);
    }
    // Exchanges the buffers of a and b; no request, no copy.
    static void Swap(QORCldFloatRingExtension& a, QORCldFloatRingExtension& b)
    {
        double* const components = a._Components;
        const int count = a._ComponentCount;
        a._Components = b._Components;
        a._ComponentCount = b._ComponentCount;
        b._Components = components;
        b._ComponentCount = count;
    }
};

// A block by the allocator rule, given back when its owner's scope ends (by
// an exception too) unless it has been handed over to a number.
class Block
{
public:
    explicit Block(long long componentCount) : _Components(RingAccess::Obtain(componentCount)) {}
    ~Block()
    {
        if (_Components) RingAccess::GiveBack(_Components);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Null when the block could not be obtained.
    double* Components() const { return _Components; }

    // The number holding the block's first count components (count >= 1); the
    // block is the number's from then on.
    QORCldFloatRingExtension HandOver(int count)
    {
        double* const components = _Components;
        _Components = nullptr;
        return RingAccess::Adopt(components, count);
    }

private:
    double* _Components;
};

// Room for componentCount components: on the stack up to InlineCapacity,
// else a block from the allocator for the length of the scope.
template <int InlineCapacity = kInlineComponents>
class ScratchBuffer
{
public:
    explicit ScratchBuffer(long long componentCount)
        : _HeapBlock(componentCount <= InlineCapacity ? nullptr
                                                      : RingAccess::Obtain(componentCount)),
          _Components(componentCount <= InlineCapacity ? _Inline : _HeapBlock)
    {
    }
    ~ScratchBuffer()
    {
        if (_HeapBlock) RingAccess::GiveBack(_HeapBlock);
    }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // Null when a block was needed and could not be obtained.
    double* Components() const { return _Components; }

private:
    double* const _HeapBlock;
    double* const _Components;
    double _Inline[InlineCapacity];
};

} // namespace qorcld

#endif

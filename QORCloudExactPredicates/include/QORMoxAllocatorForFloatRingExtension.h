// The memory allocator that a host may install for the components of
// QORCldFloatRingExtension (see QORCldFloatRingExtension::SetMemoryAllocator).
#ifndef QOR_MOX_ALLOCATOR_FOR_FLOAT_RING_EXTENSION_H
#define QOR_MOX_ALLOCATOR_FOR_FLOAT_RING_EXTENSION_H

// Implemented by the host. The library calls only Allocate and Free, on the
// object installed at the moment of the call, from every thread that computes
// with ring or field extensions, without any lock.
class QORMoxAllocatorForFloatRingExtension
{
public:
    // Never called by the library.
    virtual ~QORMoxAllocatorForFloatRingExtension() {}

    // Returns a block of at least byteCount bytes, aligned for double, or null
    // when none can be provided. byteCount >= 8. It may throw instead: the
    // exception reaches the library's caller, and nothing leaks.
    virtual void* Allocate(int byteCount) = 0;

    // Takes back a block that Allocate returned. Must not throw.
    virtual void Free(void* block) = 0;
};

#endif

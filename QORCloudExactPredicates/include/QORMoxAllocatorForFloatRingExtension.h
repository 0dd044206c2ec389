/// \file
/// The memory allocator that a host may install for the components of
/// QORCldFloatRingExtension (see QORCldFloatRingExtension::SetMemoryAllocator).
#ifndef QOR_MOX_ALLOCATOR_FOR_FLOAT_RING_EXTENSION_H
#define QOR_MOX_ALLOCATOR_FOR_FLOAT_RING_EXTENSION_H

/// A memory allocator for the components of ring extensions, implemented by
/// the host. The library calls only Allocate and Free, on the object
/// installed at the moment of the call, from every thread that computes with
/// ring or field extensions, without any lock: both must be safe to call from
/// any of those threads at once.
class QORMoxAllocatorForFloatRingExtension
{
public:
    /// Never called by the library.
    virtual ~QORMoxAllocatorForFloatRingExtension() {}

    /// Returns a block of at least byteCount bytes, aligned for double, or null
    /// when none can be provided; the number that asked for it is then empty
    /// and reads as zero. byteCount >= 8. It may throw instead: the exception
    /// reaches the library's caller, and nothing leaks.
    virtual void* Allocate(int byteCount) = 0;

    /// Takes back a block that Allocate returned. Must not throw.
    virtual void Free(void* block) = 0;
};

#endif

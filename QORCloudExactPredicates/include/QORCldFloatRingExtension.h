/// \file
/// An exact number held as a floating-point expansion: exact sums, differences,
/// negations and products of doubles, with a host-replaceable allocator.
#ifndef QORCLD_FLOAT_RING_EXTENSION_H
#define QORCLD_FLOAT_RING_EXTENSION_H

#include "QORCldExport.h"

class QORMoxAllocatorForFloatRingExtension;
namespace qorcld {
class RingAccess;
}

/// An exact number: a sum of doubles held as a floating-point expansion.
///
/// The value is the exact sum of the components, which are nonoverlapping and
/// ordered by increasing magnitude: the last one is the largest and carries the
/// sign. A number without a buffer or with no component is empty and reads as
/// zero everywhere, as an operand too.
///
/// Arithmetic is exact as long as no intermediate sum or product overflows and
/// no product underflows; nothing detects that. Results of +, - and * hold no
/// zero component except the value zero, stored as the single component 0.0,
/// and a result that would hold an infinite or NaN component is that component
/// alone (its most significant one), so such a number stays one component long.
///
/// Every arithmetic operator and comparison, and GetLog2, first puts the
/// calling thread's rounding to nearest (QORCldRounding::SetNearestMode) and
/// leaves it there. Construction, copying and the other queries do not touch
/// the rounding mode.
///
/// Memory: a buffer of k components is a request for 8k bytes from the
/// installed allocator (SetMemoryAllocator), else from the default heap.
/// Temporaries that never reach the caller (a product's partial products, the
/// difference a comparison reads) use the stack up to 64 components and
/// requests only beyond. When
/// a request fails, or 8k does not fit in an int, the number being made (a
/// constructed number, an assigned one, or an operator's result) is empty: no
/// error is reported and nothing leaks. When the allocator throws instead, the
/// exception reaches the caller with every buffer obtained so far given back
/// and the operands unchanged; a number being assigned to may be left empty.
/// Free must not throw: it runs in destructors.
///
/// Threads: distinct numbers may be used from different threads at once; a
/// number must not be changed in one thread while another reads it. The
/// allocator is shared by every thread (see QORMoxAllocatorForFloatRingExtension).
class QORCLD_EXPORT QORCldFloatRingExtension
{
public:
    /// Empty.
    QORCldFloatRingExtension();
    /// The single component d, stored unchanged (0.0, infinities and NaN
    /// included); empty when no buffer can be obtained.
    QORCldFloatRingExtension(double d);
    /// A copy with its own buffer (or empty when none can be obtained).
    QORCldFloatRingExtension(const QORCldFloatRingExtension& other);
    /// Gives the buffer back through the allocator installed at this moment.
    virtual ~QORCldFloatRingExtension();

    /// Gives this number's buffer back, then fills it as the copy constructor
    /// does. Self-assignment changes nothing. Returns a separate copy of the
    /// new value, with its own buffer.
    QORCldFloatRingExtension operator=(const QORCldFloatRingExtension& other);

    /// Installs the allocator for every later allocation and release in the
    /// process; null returns to the default heap. Buffers already handed out
    /// are not moved, and each buffer goes back to the allocator installed when
    /// it is released: call this only while no number holds a buffer.
    static void SetMemoryAllocator(QORMoxAllocatorForFloatRingExtension* allocator);

    /// \name Arithmetic
    /// Exact, as long as nothing overflows or underflows. Each operator leaves
    /// its operands unchanged, first puts the thread's rounding to nearest and
    /// returns a new number, empty when its buffer cannot be obtained.
    ///@{

    /// The exact sum.
    QORCldFloatRingExtension operator+(const QORCldFloatRingExtension& other) const;
    /// The exact difference.
    QORCldFloatRingExtension operator-(const QORCldFloatRingExtension& other) const;
    /// Negates every component; the negation of an empty number is empty.
    QORCldFloatRingExtension operator-() const;
    /// The exact product.
    QORCldFloatRingExtension operator*(const QORCldFloatRingExtension& other) const;
    ///@}

    /// \name Comparisons
    /// Exact comparisons through the sign of this - other; each returns 1 or
    /// 0, and each puts the thread's rounding to nearest. When that difference
    /// cannot be formed (its buffer cannot be obtained), they claim no
    /// relation and answer "unordered", as with NaN: == 0, != 1, < 0, > 0.
    ///@{

    /// The values are equal.
    unsigned char operator==(const QORCldFloatRingExtension& other) const;
    /// The values differ.
    unsigned char operator!=(const QORCldFloatRingExtension& other) const;
    /// This value is less than other's.
    unsigned char operator<(const QORCldFloatRingExtension& other) const;
    /// This value is greater than other's.
    unsigned char operator>(const QORCldFloatRingExtension& other) const;
    ///@}

    /// -1, 0 or +1 from the largest component; 0 for an empty number and for a
    /// NaN largest component.
    int sign() const;
    /// 1 if the largest component is greater than 0, else 0 (and 0 if empty).
    unsigned char isPositive() const;
    /// 1 if the largest component is less than 0, else 0 (and 0 if empty).
    unsigned char isNegative() const;
    /// 1 if empty or the single component 0.0; a number of several components
    /// is never zero.
    int IsZero() const;
    /// The largest component (not the rounded sum); 0.0 if empty.
    operator double() const;
    /// log2 of the magnitude of the largest component, as log(|c|) / log(2.0);
    /// -1.0e8 if empty or if that component is 0.0. Puts the thread's rounding
    /// to nearest first.
    double GetLog2() const;
    /// Keeps only the largest component, in place; the buffer keeps its size.
    void Approximate();

    /// The number of components of the expansion; 0 when empty.
    int GetComponentCount() const
    {
        return (_Components && _ComponentCount > 0) ? _ComponentCount : 0;
    }
    /// The components, least significant first; null when empty. The pointer
    /// is valid until the number is changed or destroyed.
    const double* GetComponents() const { return GetComponentCount() > 0 ? _Components : nullptr; }

private:
    // The library's own code (the ring's and the field's arithmetic) handles
    // buffers through it.
    friend class qorcld::RingAccess;

    // Adopts components, a block from _ObtainComponents holding count >= 1
    // components. Makes no request, so no path between obtaining a block and
    // handing it to its number can lose it.
    QORCldFloatRingExtension(double* components, int count)
        : _Components(components), _ComponentCount(count)
    {
    }
    // A block of componentCount components from the installed allocator, else
    // the default heap; null when none can be obtained, or when its byte count
    // does not fit in an int (no smaller one is requested in its place).
    static double* _ObtainComponents(long long componentCount);
    // Gives back a block from _ObtainComponents; null is ignored.
    static void _GiveBackComponents(double* components);
    // Gives this number's buffer back, then copies count components into a
    // buffer of its own (count < 1, or no buffer, leaves it empty). The
    // components must not lie in this number's buffer.
    void _Assign(int count, const double* components);
    // Forms this - other as operator- does, in scratch space, and reads its
    // components 0 and count - 1; false when no space could be obtained.
    bool _ReadDifference(const QORCldFloatRingExtension& other, double& first,
                         double& largest) const;

    double* _Components;
    int _ComponentCount;

    static QORMoxAllocatorForFloatRingExtension* _Allocator;
};

#endif

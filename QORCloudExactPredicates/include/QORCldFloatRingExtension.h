/// \file
/// An exact number held as a floating-point expansion: exact sums, differences,
/// negations and products of doubles, with a host-replaceable allocator.
#ifndef QORCLD_FLOAT_RING_EXTENSION_H
#define QORCLD_FLOAT_RING_EXTENSION_H

#include "QORCldExport.h"

class QORMoxAllocatorForFloatRingExtension;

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
/// installed allocator (SetMemoryAllocator), else from the default heap. When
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
    // n >= 1 components, n - 1 zeros then d; empty when no buffer can be obtained.
    QORCldFloatRingExtension(int n, double d);
    void Release();
    // Obtains a buffer of componentCount components for this empty number;
    // false, leaving it empty, when none can be obtained.
    bool _ObtainBuffer(long long componentCount);
    // Gives the buffer back, if any, and leaves the number empty.
    void _GiveBackBuffer();
    // Fills this empty number from other, as the copy constructor describes.
    void _FillFrom(const QORCldFloatRingExtension& other);

    double* _Components;
    int _ComponentCount;
    int _OwnerCount;

    static QORMoxAllocatorForFloatRingExtension* _Allocator;
};

#endif

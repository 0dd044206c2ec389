// The ring extension: exact expansion arithmetic on _RingKernel's primitives,
// with buffers from the host's allocator or the default heap.
//
// Built with -frounding-math: every operator switches the thread to
// round-to-nearest first, and the compiler must neither fold its arithmetic
// under an assumed mode nor move it across that switch. Every operand of that
// arithmetic is read from memory after the switch, which the opaque call may
// have changed, so no load is hoisted above it.
#include "QORCldFloatRingExtension.h"

#include <climits>
#include <cmath>
#include <new>

#include "QORCldRounding.h"
#include "QORMoxAllocatorForFloatRingExtension.h"
#include "numbers/RingArithmetic.h"
#include "numbers/RingBuffers.h"

QORMoxAllocatorForFloatRingExtension* QORCldFloatRingExtension::_Allocator = nullptr;

namespace {

// A buffer's byte count, 8 per component, must fit in an int.
const long long kMaxBufferComponents = INT_MAX / 8;

} // namespace

double* QORCldFloatRingExtension::_ObtainComponents(long long componentCount)
{
    if (componentCount < 1 || componentCount > kMaxBufferComponents) return nullptr;
    const int byteCount = static_cast<int>(componentCount) * 8;
    void* block = _Allocator ? _Allocator->Allocate(byteCount)
                             : ::operator new(static_cast<std::size_t>(byteCount), std::nothrow);
    return static_cast<double*>(block);
}

void QORCldFloatRingExtension::_GiveBackComponents(double* components)
{
    if (!components) return;
    if (_Allocator)
        _Allocator->Free(components);
    else
        ::operator delete(components);
}

void QORCldFloatRingExtension::_Assign(int count, const double* components)
{
    // Emptied first: the number never points at a block it has handed back.
    double* const previous = _Components;
    _Components = nullptr;
    _ComponentCount = 0;
    _GiveBackComponents(previous);
    if (count < 1) return;
    _Components = _ObtainComponents(count);
    if (!_Components) return;
    for (int i = 0; i < count; ++i) _Components[i] = components[i];
    _ComponentCount = count;
}

QORCldFloatRingExtension::QORCldFloatRingExtension() : _Components(nullptr), _ComponentCount(0) {}

QORCldFloatRingExtension::QORCldFloatRingExtension(double d) : QORCldFloatRingExtension()
{
    _Assign(1, &d);
}

QORCldFloatRingExtension::QORCldFloatRingExtension(const QORCldFloatRingExtension& other)
    : QORCldFloatRingExtension()
{
    _Assign(other.GetComponentCount(), other._Components);
}

QORCldFloatRingExtension::~QORCldFloatRingExtension()
{
    _GiveBackComponents(_Components);
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator=(const QORCldFloatRingExtension& other)
{
    if (&other != this) _Assign(other.GetComponentCount(), other._Components);
    return QORCldFloatRingExtension(*this);
}

void QORCldFloatRingExtension::SetMemoryAllocator(QORMoxAllocatorForFloatRingExtension* allocator)
{
    _Allocator = allocator;
}

// Each operator computes into a block of the capacity that the operand
// counts give, which the result then adopts: its components are never
// copied, and a request that fails gives an empty result.

QORCldFloatRingExtension QORCldFloatRingExtension::operator+(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount(), m = other.GetComponentCount();
    qorcld::Block result(qorcld::RingSumCapacity(n, m));
    if (!result.Components()) return QORCldFloatRingExtension();
    return result.HandOver(
        qorcld::RingSum(n, _Components, m, other._Components, result.Components()));
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator-(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount(), m = other.GetComponentCount();
    qorcld::Block result(qorcld::RingSumCapacity(n, m));
    if (!result.Components()) return QORCldFloatRingExtension();
    return result.HandOver(
        qorcld::RingDifference(n, _Components, m, other._Components, result.Components()));
}

// The components negated in their order, one by one; no primitive runs, so
// a zero component becomes -0.0.
QORCldFloatRingExtension QORCldFloatRingExtension::operator-() const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount();
    qorcld::Block result(n);
    if (!result.Components()) return QORCldFloatRingExtension();
    for (int i = 0; i < n; ++i) result.Components()[i] = -_Components[i];
    return result.HandOver(n);
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator*(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount(), m = other.GetComponentCount();
    qorcld::Block result(qorcld::RingProductCapacity(n, m));
    if (!result.Components()) return QORCldFloatRingExtension();
    // The partial products never reach the caller.
    qorcld::ScratchBuffer<> partial(m > 1 ? qorcld::RingPartialCapacity(n) : 0);
    if (m > 1 && !partial.Components()) return QORCldFloatRingExtension();
    return result.HandOver(qorcld::RingProduct(n, _Components, m, other._Components,
                                               result.Components(), partial.Components()));
}

bool QORCldFloatRingExtension::_ReadDifference(const QORCldFloatRingExtension& other, double& first,
                                               double& largest) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount(), m = other.GetComponentCount();
    qorcld::ScratchBuffer<> difference(qorcld::RingSumCapacity(n, m));
    double* const h = difference.Components();
    if (!h) return false;
    const int count = qorcld::RingDifference(n, _Components, m, other._Components, h);
    first = h[0];
    largest = h[count - 1];
    return true;
}

// == reads the difference's component 0, < and > its largest one. A
// difference that could not be formed gives "unordered": == 0, != 1, < 0, > 0.

unsigned char QORCldFloatRingExtension::operator==(const QORCldFloatRingExtension& other) const
{
    double first, largest;
    return _ReadDifference(other, first, largest) && first == 0.0;
}

unsigned char QORCldFloatRingExtension::operator!=(const QORCldFloatRingExtension& other) const
{
    return !(*this == other);
}

unsigned char QORCldFloatRingExtension::operator<(const QORCldFloatRingExtension& other) const
{
    double first, largest;
    return _ReadDifference(other, first, largest) && largest < 0.0;
}

unsigned char QORCldFloatRingExtension::operator>(const QORCldFloatRingExtension& other) const
{
    double first, largest;
    return _ReadDifference(other, first, largest) && largest > 0.0;
}

int QORCldFloatRingExtension::sign() const
{
    if (GetComponentCount() == 0) return 0;
    const double largest = _Components[_ComponentCount - 1];
    if (largest < 0.0) return -1;
    if (largest > 0.0) return 1;
    return 0;
}

unsigned char QORCldFloatRingExtension::isPositive() const
{
    return GetComponentCount() > 0 && _Components[_ComponentCount - 1] > 0.0;
}

unsigned char QORCldFloatRingExtension::isNegative() const
{
    return GetComponentCount() > 0 && _Components[_ComponentCount - 1] < 0.0;
}

int QORCldFloatRingExtension::IsZero() const
{
    const int count = GetComponentCount();
    if (count == 0) return 1;
    if (count > 1) return 0;
    return _Components[0] == 0.0;
}

QORCldFloatRingExtension::operator double() const
{
    if (GetComponentCount() == 0) return 0.0;
    return _Components[_ComponentCount - 1];
}

double QORCldFloatRingExtension::GetLog2() const
{
    QORCldRounding::SetNearestMode();
    if (GetComponentCount() == 0) return -100000000.0;
    const double largest = _Components[_ComponentCount - 1];
    if (largest == 0.0) return -100000000.0;
    return std::log(std::fabs(largest)) / std::log(2.0);
}

void QORCldFloatRingExtension::Approximate()
{
    if (_Components && _ComponentCount > 1) {
        _Components[0] = _Components[_ComponentCount - 1];
        _ComponentCount = 1;
    }
}

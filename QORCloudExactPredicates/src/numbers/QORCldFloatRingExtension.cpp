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
#include "kernel/QORCldExactKernel.h"

QORMoxAllocatorForFloatRingExtension* QORCldFloatRingExtension::_Allocator = nullptr;

namespace {

// A buffer's byte count, 8 per component, must fit in an int.
const long long kMaxBufferComponents = INT_MAX / 8;

// The expansion an operand stands for: an empty number reads as zero, the
// single component 0.0, wherever a primitive needs its component 0.
struct Operand {
    int count;
    const double* components;
};

const double kZeroExpansion[1] = {0.0};

Operand AsOperand(const QORCldFloatRingExtension& x)
{
    const int count = x.GetComponentCount();
    if (count == 0) return Operand{1, kZeroExpansion};
    return Operand{count, x.GetComponents()};
}

// Keeps, of a result holding a non-finite component, only the most
// significant such component, and returns the count left. Carried along as
// components, infinities and NaN would double a number's length at each
// product or self-sum; alone, the one component keeps the sign and magnitude
// that the queries read from the largest component.
int CollapseNonFinite(double* components, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (!std::isfinite(components[i])) {
            components[0] = components[i];
            return 1;
        }
    }
    return count;
}

} // namespace

bool QORCldFloatRingExtension::_ObtainBuffer(long long componentCount)
{
    // A request that does not fit fails as a whole; no smaller one is made.
    if (componentCount < 1 || componentCount > kMaxBufferComponents) return false;
    const int byteCount = static_cast<int>(componentCount) * 8;
    void* block = _Allocator ? _Allocator->Allocate(byteCount)
                             : ::operator new(static_cast<std::size_t>(byteCount), std::nothrow);
    _Components = static_cast<double*>(block);
    return _Components != nullptr;
}

void QORCldFloatRingExtension::_GiveBackBuffer()
{
    // Emptied first: the number never points at a block it has handed back.
    double* const block = _Components;
    _Components = nullptr;
    _ComponentCount = 0;
    if (block) {
        if (_Allocator) _Allocator->Free(block);
        else ::operator delete(block);
    }
}

void QORCldFloatRingExtension::_FillFrom(const QORCldFloatRingExtension& other)
{
    const int count = other.GetComponentCount();
    if (count < 1) return;
    if (other._OwnerCount <= 0) {
        // Only an operator's own scratch numbers are released, and those are
        // never const objects: taking their buffer over is well defined.
        QORCldFloatRingExtension& released = const_cast<QORCldFloatRingExtension&>(other);
        _Components = released._Components;
        _ComponentCount = count;
        released._Components = nullptr;
        released._ComponentCount = 0;
        return;
    }
    if (!_ObtainBuffer(count)) return;
    for (int i = 0; i < count; ++i) _Components[i] = other._Components[i];
    _ComponentCount = count;
}

QORCldFloatRingExtension::QORCldFloatRingExtension()
    : _Components(nullptr), _ComponentCount(0), _OwnerCount(1)
{
}

QORCldFloatRingExtension::QORCldFloatRingExtension(double d)
    : _Components(nullptr), _ComponentCount(0), _OwnerCount(1)
{
    if (!_ObtainBuffer(1)) return;
    _Components[0] = d;
    _ComponentCount = 1;
}

QORCldFloatRingExtension::QORCldFloatRingExtension(const QORCldFloatRingExtension& other)
    : _Components(nullptr), _ComponentCount(0), _OwnerCount(1)
{
    _FillFrom(other);
}

QORCldFloatRingExtension::QORCldFloatRingExtension(int n, double d)
    : _Components(nullptr), _ComponentCount(0), _OwnerCount(1)
{
    if (!_ObtainBuffer(n)) return;
    for (int i = 0; i < n - 1; ++i) _Components[i] = 0.0;
    _Components[n - 1] = d;
    _ComponentCount = n;
}

QORCldFloatRingExtension::~QORCldFloatRingExtension()
{
    if (_OwnerCount >= 1) _GiveBackBuffer();
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator=(const QORCldFloatRingExtension& other)
{
    if (&other != this) {
        _GiveBackBuffer();
        _FillFrom(other);
    }
    return QORCldFloatRingExtension(*this);
}

void QORCldFloatRingExtension::Release()
{
    --_OwnerCount;
}

void QORCldFloatRingExtension::SetMemoryAllocator(QORMoxAllocatorForFloatRingExtension* allocator)
{
    _Allocator = allocator;
}

// Each operator computes into a scratch number and releases it only at the
// return, where the returned copy takes its buffer over without copying the
// components and without a request that could fail or throw: until then the
// scratch number owns its buffer and gives it back if a later request throws.
// The copy must be made explicitly, and a failure returns a fresh empty
// number: returning the scratch number by name would let the compiler hand
// the released object itself to the caller, whose later buffers would then
// never be given back.

QORCldFloatRingExtension QORCldFloatRingExtension::operator+(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount();
    const int m = other.GetComponentCount();
    QORCldFloatRingExtension scratch;
    if (!scratch._ObtainBuffer(static_cast<long long>(n) + m + 1)) return QORCldFloatRingExtension();
    const Operand f = AsOperand(other);
    // At most n + max(m, 1) <= n + m + 1 components.
    scratch._ComponentCount = CollapseNonFinite(
        scratch._Components,
        _RingKernel.ExpansionSumZeroElimAtEnd(n, _Components, f.count, f.components,
                                              scratch._Components));
    scratch.Release();
    return QORCldFloatRingExtension(scratch);
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator-(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount();
    const int m = other.GetComponentCount();
    QORCldFloatRingExtension scratch;
    if (!scratch._ObtainBuffer(static_cast<long long>(n) + m + 1)) return QORCldFloatRingExtension();
    // (-other) + this, with -other as the first operand and, in place, the output.
    for (int i = 0; i < m; ++i) scratch._Components[i] = -other._Components[i];
    const Operand f = AsOperand(*this);
    scratch._ComponentCount = CollapseNonFinite(
        scratch._Components,
        _RingKernel.ExpansionSumZeroElimAtEnd(m, scratch._Components, f.count, f.components,
                                              scratch._Components));
    scratch.Release();
    return QORCldFloatRingExtension(scratch);
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator-() const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount();
    QORCldFloatRingExtension scratch;
    if (n == 0 || !scratch._ObtainBuffer(n)) return QORCldFloatRingExtension();
    for (int i = 0; i < n; ++i) scratch._Components[i] = -_Components[i];
    scratch._ComponentCount = n;
    scratch.Release();
    return QORCldFloatRingExtension(scratch);
}

QORCldFloatRingExtension QORCldFloatRingExtension::operator*(
    const QORCldFloatRingExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const int n = GetComponentCount();
    const int m = other.GetComponentCount();
    QORCldFloatRingExtension accumulator;
    if (!accumulator._ObtainBuffer(2LL * n * m + 1)) return QORCldFloatRingExtension();
    if (n == 0 || m == 0) {
        // An empty factor reads as zero, and so does the product.
        accumulator._Components[0] = 0.0;
        accumulator._ComponentCount = 1;
        accumulator.Release();
        return QORCldFloatRingExtension(accumulator);
    }
    accumulator._ComponentCount =
        _RingKernel.ScaleExpansionZeroElim(n, _Components, other._Components[0],
                                           accumulator._Components);
    if (m > 1) {
        // 2n + 1 <= 2nm + 1, which fit: no overflow here.
        QORCldFloatRingExtension partial(2 * n + 1, 0.0);
        if (partial.GetComponentCount() == 0) return QORCldFloatRingExtension();
        for (int i = 1; i < m; ++i) {
            partial._ComponentCount =
                _RingKernel.ScaleExpansionZeroElim(n, _Components, other._Components[i],
                                                   partial._Components);
            // After round i the accumulator holds at most 2n(i + 1) <= 2nm components.
            accumulator._ComponentCount = _RingKernel.ExpansionSumZeroElimAtEnd(
                accumulator._ComponentCount, accumulator._Components, partial._ComponentCount,
                partial._Components, accumulator._Components);
        }
    }
    accumulator._ComponentCount =
        CollapseNonFinite(accumulator._Components, accumulator._ComponentCount);
    accumulator.Release();
    return QORCldFloatRingExtension(accumulator);
}

// A difference that could not obtain its buffer is empty: the comparisons
// then answer "unordered", claiming no relation (== 0, != 1, < 0, > 0).
unsigned char QORCldFloatRingExtension::operator==(const QORCldFloatRingExtension& other) const
{
    const QORCldFloatRingExtension d = *this - other;
    return d.GetComponentCount() > 0 && d._Components[0] == 0.0;
}

unsigned char QORCldFloatRingExtension::operator!=(const QORCldFloatRingExtension& other) const
{
    return !(*this == other);
}

unsigned char QORCldFloatRingExtension::operator<(const QORCldFloatRingExtension& other) const
{
    return (*this - other).isNegative();
}

unsigned char QORCldFloatRingExtension::operator>(const QORCldFloatRingExtension& other) const
{
    return (*this - other).isPositive();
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

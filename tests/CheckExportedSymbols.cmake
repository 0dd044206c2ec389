# Reads the dynamic symbol table of the shared library (LIBRARY) and fails if
# it exposes any internal name or lacks an exported one.
find_program(NM NAMES nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE raw RESULT_VARIABLE status)
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  OUTPUT_VARIABLE demangled)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

foreach(internal IN ITEMS QORCldExactKernel _PredicatesKernel _RingKernel "qorcld::"
    _CurrentRoundingMode _PlatformCallCount _LoadingThreadRoundingMode)
  string(FIND "${demangled}" "${internal}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "internal symbol exported: ${internal}\n${demangled}")
  endif()
endforeach()

foreach(required IN ITEMS
    "QORCldExactPredicates::Orient2D(double*, double*, double*)"
    "QORCldExactPredicates::Orient3D(double*, double*, double*, double*)"
    "QORCldExactPredicates::InCircle(double*, double*, double*, double*)"
    "QORCldExactPredicates::InSphere(double*, double*, double*, double*, double*)"
    "QORCldExactPredicates::Orient2D(double const*, double const*, double const*) const"
    "QORCldExactPredicates::InSphere(double const*, double const*, double const*, double const*, double const*) const"
    "QORCldExactPredicates::Orient2D(double const*, double const*, double const*, unsigned long, unsigned long, double*) const"
    "QORCldExactPredicates::InSphere(double const*, double const*, double const*, double const*, double const*, unsigned long, unsigned long, double*) const"
    "QORCldFloatRingExtension::QORCldFloatRingExtension(double)"
    "QORCldFloatRingExtension::operator*(QORCldFloatRingExtension const&) const"
    "QORCldFloatRingExtension::SetMemoryAllocator(QORMoxAllocatorForFloatRingExtension*)"
    "QORCldFloatFieldExtension::operator/(QORCldFloatFieldExtension const&) const"
    "compare(QORCldFloatFieldExtension const&, QORCldFloatFieldExtension const&)"
    "to_double(QORCldFloatFieldExtension const&)"
    "QORCldRounding::QORCldRounding()"
    "QORCldRounding::~QORCldRounding()"
    "QORCldRounding::ResetOriginalMode()"
    "QORCldRounding::SetNearestMode()"
    "QORCldRounding::SetTowardZeroMode()"
    "QORCldRounding::SetMinusInfinityMode()"
    "QORCldRounding::SetPlusInfinityMode()"
    "QORCldInterval::operator+(QORCldInterval const&) const"
    "QORCldInterval::operator-(QORCldInterval const&) const"
    "QORCldInterval::operator*(QORCldInterval const&) const"
    "QORCldInterval::operator/(QORCldInterval const&) const"
    "QORCldInterval::operator+=(QORCldInterval const&)"
    "QORCldInterval::operator-=(QORCldInterval const&)"
    "QORCldInterval::do_overlap(QORCldInterval const&) const"
    "QORCldInterval::error() const"
    "compare(QORCldInterval const&, QORCldInterval const&)"
    "to_double(QORCldInterval const&)")
  string(FIND "${demangled}" "${required}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing exported symbol: ${required}\n${demangled}")
  endif()
endforeach()

# The marker has C linkage: its name appears unmangled.
if(NOT raw MATCHES "[ \t]T VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates\n")
  message(FATAL_ERROR "unmangled marker missing\n${raw}")
endif()

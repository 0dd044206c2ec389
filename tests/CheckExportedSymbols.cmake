# Reads the symbols that the shared library (LIBRARY) exports and fails if it
# exposes any internal name or lacks an exported one. An ELF library is read
# with nm (its dynamic symbol table); a Windows DLL, given OBJDUMP and CXXFILT,
# with objdump -p (its export table, demangled with c++filt), which also shows
# the DLLs it imports: Windows' own only, the GCC runtime being linked in.
# The unmangled names are the marker and the C interface's functions: those
# listed in C_INTERFACE_DEF, the list the MSVC import library is made from,
# which must name exactly the functions C_INTERFACE_HEADER declares.
if(OBJDUMP)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
  endif()
  # The export name table: a heading, one "[ n] name" line per name, then a
  # blank line. (Brackets would keep a CMake list from splitting: strip them.)
  set(heading "[Ordinal/Name Pointer] Table\n")
  string(FIND "${headers}" "${heading}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no export table in ${LIBRARY}\n${headers}")
  endif()
  string(LENGTH "${heading}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${headers}" ${at} -1 raw)
  string(FIND "${raw}" "\n\n" end)
  string(SUBSTRING "${raw}" 0 ${end} raw)
  string(REGEX REPLACE "[ \t]*\\[ *[0-9]+\\] " "" raw "${raw}")
  string(REPLACE "\n" ";" names "${raw}")
  set(raw "\n${raw}\n")
  execute_process(COMMAND ${CXXFILT} ${names} OUTPUT_VARIABLE demangled RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "c++filt failed")
  endif()
  set(marker_pattern "\nVELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates\n")
  # Win64 is LLP64: std::size_t is unsigned long long.
  set(size_type "unsigned long long")

  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(SUBSTRING "${import}" 10 -1 dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll MATCHES "^(kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll$")
      message(FATAL_ERROR "imports a DLL that is not Windows' own: ${dll}\n${imports}")
    endif()
  endforeach()
else()
  find_program(NM NAMES nm REQUIRED)
  execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE raw RESULT_VARIABLE status)
  execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
    OUTPUT_VARIABLE demangled)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
  endif()
  set(marker_pattern "[ \t]T VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates\n")
  string(REGEX MATCHALL "[ \t][A-Za-z][ \t][^\n]+" names "${raw}")
  list(TRANSFORM names REPLACE "^[ \t][A-Za-z][ \t]" "")
  set(size_type "unsigned long")
endif()

foreach(internal IN ITEMS QORCldExactKernel _PredicatesKernel _RingKernel "qorcld::"
    _CurrentRoundingMode _LoadingThreadRoundingMode)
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
    "QORCldExactPredicates::Orient2D(double const*, double const*, double const*, ${size_type}, ${size_type}, double*) const"
    "QORCldExactPredicates::InSphere(double const*, double const*, double const*, double const*, double const*, ${size_type}, ${size_type}, double*) const"
    "QORCldExactPredicates::InSpherePerturbed(double const*, double const*, double const*, double const*, double const*, ${size_type}, ${size_type}, ${size_type}, ${size_type}, ${size_type}) const"
    "QORCldExactPredicates::InSpherePerturbed(double const*, double const*, double const*, double const*, ${size_type}, ${size_type}, ${size_type}, ${size_type}, double const*, ${size_type} const*, ${size_type}, ${size_type}, signed char*) const"
    "QORCldExactPredicates::InSpherePerturbedFromIndex(double const*, double const*, double const*, double const*, ${size_type}, ${size_type}, ${size_type}, ${size_type}, double const*, ${size_type}, ${size_type}, ${size_type}, signed char*) const"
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
if(NOT raw MATCHES "${marker_pattern}")
  message(FATAL_ERROR "unmangled marker missing\n${raw}")
endif()

# The C interface: the list of exports, the header and the library agree.
file(READ "${C_INTERFACE_DEF}" def)
string(REGEX REPLACE ";[^\n]*" "" def "${def}")
string(REPLACE "\n" ";" def_lines "${def}")
set(def_names)
set(in_exports OFF)
foreach(line IN LISTS def_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "EXPORTS")
    set(in_exports ON)
  elseif(in_exports AND NOT line STREQUAL "")
    list(APPEND def_names "${line}")
  endif()
endforeach()
file(READ "${C_INTERFACE_HEADER}" header)
string(REGEX MATCHALL "QORCLD_EXPORT[^;(]*[ *](qorcld_[a-z0-9_]+)\\(" declared "${header}")
list(TRANSFORM declared REPLACE "^.*[ *](qorcld_[a-z0-9_]+)\\($" "\\1")
list(SORT def_names)
list(SORT declared)
if(NOT def_names STREQUAL declared OR def_names STREQUAL "")
  message(FATAL_ERROR "${C_INTERFACE_DEF} lists\n  ${def_names}\n"
                      "${C_INTERFACE_HEADER} declares\n  ${declared}")
endif()
# Names the implementation reserves (__odr_asan.* under AddressSanitizer) are
# not the library's.
set(unmangled)
foreach(name IN LISTS names)
  if(NOT name MATCHES "^(_Z|__)")
    list(APPEND unmangled "${name}")
  endif()
endforeach()
list(REMOVE_ITEM unmangled VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates)
list(SORT unmangled)
if(NOT unmangled STREQUAL def_names)
  message(FATAL_ERROR "the unmangled exports besides the marker are\n  ${unmangled}\n"
                      "the C interface's are\n  ${def_names}")
endif()

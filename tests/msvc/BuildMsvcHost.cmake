# Builds a host of the MSVC ABI as a user of Microsoft's toolchain would get
# it: compiled by clang for x86_64-pc-windows-msvc against Wine's CRT and
# Windows headers, linked by lld-link against the MSVC-format import library
# of the C interface. A hosted host links Wine's ucrtbase with its start-up
# code, winecrt0 (the static part of the runtime, where _fltused lives) and
# kernel32; a freestanding one kernel32 alone, and must import nothing else
# but the library. Used by the Windows suite and the Windows
# package's check.
# Arguments: SOURCE (.c, or .cpp compiled without exceptions and RTTI),
# OUTPUT (the .exe), KIND (hosted or freestanding), INCLUDE_DIRS, IMPORT_LIBRARY.
cmake_policy(VERSION 3.20)
find_program(CLANG NAMES clang clang-14 REQUIRED)
find_program(LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
find_program(LLVM_OBJDUMP NAMES llvm-objdump llvm-objdump-14 REQUIRED)
set(wine_headers /usr/include/wine/wine)
set(wine_libraries /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
foreach(required IN ITEMS ${wine_headers}/msvcrt/stdio.h ${wine_libraries}/libucrtbase.a)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "${required} is missing (Debian: libwine-dev)")
  endif()
endforeach()

set(compile --target=x86_64-pc-windows-msvc -nostdinc -isystem ${wine_headers}/msvcrt
    -isystem ${wine_headers}/windows -O2 -ffp-contract=off -Wall -Wextra -Werror)
foreach(dir IN LISTS INCLUDE_DIRS)
  list(APPEND compile -I${dir})
endforeach()
if(SOURCE MATCHES "\\.cpp$")
  # Wine's winnt.h defines _InterlockedCompareExchange128 inline for every
  # compiler but Microsoft's, which clang refuses in C++ as the redefinition
  # of a builtin: the macro renames Wine's definition.
  list(APPEND compile -x c++ -std=c++17 -fno-exceptions -fno-rtti
       -D_InterlockedCompareExchange128=WineInterlockedCompareExchange128)
else()
  list(APPEND compile -x c -std=c99)
endif()
set(link /nologo /subsystem:console /nodefaultlib "/out:${OUTPUT}")
if(KIND STREQUAL "freestanding")
  list(APPEND compile -ffreestanding -DQORCLD_FREESTANDING)
  list(APPEND link /entry:HostEntry ${wine_libraries}/libkernel32.a)
  set(allowed_imports "kernel32.dll;qorcloudexactpredicates.dll")
elseif(KIND STREQUAL "hosted")
  list(APPEND link /entry:mainCRTStartup ${wine_libraries}/libucrtbase.a
       ${wine_libraries}/libwinecrt0.a ${wine_libraries}/libkernel32.a)
  set(allowed_imports "kernel32.dll;ucrtbase.dll;qorcloudexactpredicates.dll")
else()
  message(FATAL_ERROR "KIND must be hosted or freestanding, not '${KIND}'")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run(${CLANG} ${compile} -c ${SOURCE} -o ${OUTPUT}.obj)
run(${LLD_LINK} ${link} ${OUTPUT}.obj ${IMPORT_LIBRARY})
file(REMOVE ${OUTPUT}.obj)

# The DLLs it imports: the library's and those of its kind, nothing more.
run(${LLVM_OBJDUMP} -p ${OUTPUT})
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${output}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOLOWER)
if(NOT "qorcloudexactpredicates.dll" IN_LIST imports)
  message(FATAL_ERROR "${OUTPUT} does not import the library: ${imports}")
endif()
foreach(import IN LISTS imports)
  if(NOT import IN_LIST allowed_imports)
    message(FATAL_ERROR "${OUTPUT}, ${KIND}, imports ${import}: ${imports}")
  endif()
endforeach()

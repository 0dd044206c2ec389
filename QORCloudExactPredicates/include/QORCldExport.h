// Export macro of the QORCloudExactPredicates library.
// QORCLD_BUILDING_LIBRARY is defined only while the library itself is compiled;
// QORCLD_STATIC by code that links the library statically.
#ifndef QORCLD_EXPORT_H
#define QORCLD_EXPORT_H

#if defined(QORCLD_STATIC)
#  define QORCLD_EXPORT
#elif defined(_WIN32)
#  if defined(QORCLD_BUILDING_LIBRARY)
#    define QORCLD_EXPORT __declspec(dllexport)
#  else
#    define QORCLD_EXPORT __declspec(dllimport)
#  endif
#else
#  define QORCLD_EXPORT __attribute__((visibility("default")))
#endif

#endif

/**
 * \file
 * Export macro of the QORCloudExactPredicates library, for C and C++.
 * QORCLD_BUILDING_LIBRARY is defined only while the library itself is compiled;
 * QORCLD_STATIC by code that links the library statically.
 *
 * \def QORCLD_EXPORT
 * Marks the library's exported classes and functions: exported while the
 * library is built, imported by its users (on Windows), empty when the
 * library is linked statically. The CMake package and the pkg-config file
 * of a static build define QORCLD_STATIC for their users.
 */
#ifndef QORCLD_EXPORT_H
#define QORCLD_EXPORT_H

#if defined(QORCLD_STATIC)
#define QORCLD_EXPORT
#elif defined(_WIN32)
#if defined(QORCLD_BUILDING_LIBRARY)
#define QORCLD_EXPORT __declspec(dllexport)
#else
#define QORCLD_EXPORT __declspec(dllimport)
#endif
#else
#define QORCLD_EXPORT __attribute__((visibility("default")))
#endif

#endif

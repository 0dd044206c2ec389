// Runs work on a thread of its own with a stack of a given size, for the tests
// of how much stack a predicate needs.
#ifndef QORCLD_TESTS_SMALL_STACK_H
#define QORCLD_TESTS_SMALL_STACK_H

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace small_stack {

// Whether the thread could be made and joined; work has run if so. A stack
// too small for work crashes the test, which is the failure it reports.
inline bool RunOnStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    const bool made = pthread_attr_setstacksize(&attributes, bytes) == 0
        && pthread_create(
               &thread, &attributes,
               [](void* argument) -> void* {
                   (*static_cast<const std::function<void()>*>(argument))();
                   return nullptr;
               },
               const_cast<std::function<void()>*>(&work))
            == 0;
    pthread_attr_destroy(&attributes);
    return made && pthread_join(thread, nullptr) == 0;
}

} // namespace small_stack

#endif

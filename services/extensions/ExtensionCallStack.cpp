/*
 * Keeps a stack of context pointers per thread behind one process-wide pthread key. A thread's
 * first push allocates its vector and stores it in the slot, where later calls on that thread find
 * it, so the entries need no lock. The contexts are borrowed: popping an entry or freeing the
 * stack deletes none of them.
 */
#include "services/extensions/ExtensionCallStack.h"

#include <pthread.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace lumio::extension_call_stack {

namespace {

using CallStackEntries = std::vector<vexcore::ExtensionContextObject*>;

constexpr std::size_t kInitialCallStackCapacity = 128;

pthread_key_t callStackKey() {
    static pthread_key_t key;
    static std::once_flag made;
    std::call_once(made, [] {
        // A thread keeps its stack for its whole life and frees it on the way out.
        if (pthread_key_create(&key, [](void* stack) { delete static_cast<CallStackEntries*>(stack); }) != 0) std::abort();
    });
    return key;
}

CallStackEntries* threadCallStack() { return static_cast<CallStackEntries*>(pthread_getspecific(callStackKey())); }

}  // namespace

void push(vexcore::ExtensionContextObject* context) {
    CallStackEntries* stack = threadCallStack();
    if (stack == nullptr) {
        stack = new CallStackEntries();
        stack->reserve(kInitialCallStackCapacity);
        (void)pthread_setspecific(callStackKey(), stack);
    }
    stack->push_back(context);
}

void pop() {
    CallStackEntries* stack = threadCallStack();
    if (stack == nullptr) return;
    stack->pop_back();
}

vexcore::ExtensionContextObject* current() {
    CallStackEntries* stack = threadCallStack();
    // A pushed null comes back as null, so callers cannot tell it from an empty or absent stack.
    return stack != nullptr && !stack->empty() ? stack->back() : nullptr;
}

}  // namespace lumio::extension_call_stack

// The few POSIX thread calls that the C++ runtime makes in setup.exe (the exception allocator,
// thread-local storage of exceptions, static initialisation guards, the unwinder's registry), on
// the Win32 calls they stand for. The toolchain would otherwise link its whole POSIX thread
// library, some 32 KB of the image, for a program that runs one thread. They stay correct with
// more threads; only a waiting guard polls instead of sleeping on an event.
#include <windows.h>

#include <errno.h>
#include <pthread.h>

namespace {

// A mutex is a pointer to its critical section, made on first use: until then it holds one of
// the markers of the header's initialisers (-1, -2, -3) or 0.
bool IsMarker(intptr_t value) {
    return value >= -3 && value <= 0;
}

CRITICAL_SECTION* SectionOf(pthread_mutex_t* mutex) {
    const intptr_t value = *mutex;
    if (!IsMarker(value)) return reinterpret_cast<CRITICAL_SECTION*>(value);
    auto* section =
        static_cast<CRITICAL_SECTION*>(HeapAlloc(GetProcessHeap(), 0, sizeof(CRITICAL_SECTION)));
    if (section == nullptr) return nullptr;
    InitializeCriticalSection(section);
    PVOID previous = InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(mutex),
                                                       section, reinterpret_cast<PVOID>(value));
    if (previous == reinterpret_cast<PVOID>(value)) return section;
    // Another thread made one first.
    DeleteCriticalSection(section);
    HeapFree(GetProcessHeap(), 0, section);
    return static_cast<CRITICAL_SECTION*>(previous);
}

}  // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    if (!IsMarker(*mutex)) {
        auto* section = reinterpret_cast<CRITICAL_SECTION*>(*mutex);
        DeleteCriticalSection(section);
        HeapFree(GetProcessHeap(), 0, section);
    }
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    CRITICAL_SECTION* section = SectionOf(mutex);
    if (section == nullptr) return ENOMEM;
    EnterCriticalSection(section);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    if (IsMarker(*mutex)) return EPERM;
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(*mutex));
    return 0;
}

// 0: not run, 1: running, 2: done.
int pthread_once(pthread_once_t* once, void (*routine)(void)) {
    for (;;) {
        const LONG state = InterlockedCompareExchange(once, 1, 0);
        if (state == 2) return 0;
        if (state == 0) {
            routine();
            InterlockedExchange(once, 2);
            return 0;
        }
        Sleep(0);
    }
}

// Keys are thread-local slots. The destructor is not run at a thread's end: setup.exe ends its
// only thread by ending the process.
int pthread_key_create(pthread_key_t* key, void (*)(void*)) {
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return EAGAIN;
    *key = slot;
    return 0;
}

void* pthread_getspecific(pthread_key_t key) {
    const DWORD error = GetLastError();  // TlsGetValue sets it even when it succeeds
    void* value = TlsGetValue(key);
    SetLastError(error);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : EINVAL;
}

// A wait may end without a signal (callers test their condition again), so a wait lets the
// mutex go for a moment and a broadcast has nothing to do.
int pthread_cond_wait(pthread_cond_t*, pthread_mutex_t* mutex) {
    pthread_mutex_unlock(mutex);
    Sleep(1);
    return pthread_mutex_lock(mutex);
}

int pthread_cond_broadcast(pthread_cond_t*) {
    return 0;
}

}  // extern "C"

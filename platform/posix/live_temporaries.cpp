#include "platform/posix/live_temporaries.h"
#include "platform/write_steps.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform::live_temporaries {
namespace {

// Room for the saves of every thread a run may use at once.
constexpr int kSlots = 256;

enum : int { kFree = 0, kFilling = 1, kLive = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;
    char name[kNameSize] = {};
};

Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the cleanup needs lock-free flags");

} // namespace

int add(int folder, const char* name)
{
    for (int k = 0; k < kSlots; ++k) {
        int expected = kFree;
        if (!slots[k].state.compare_exchange_strong(expected, kFilling))
            continue;
        slots[k].folder = folder;
        std::strncpy(slots[k].name, name, kNameSize - 1);
        slots[k].name[kNameSize - 1] = '\0';
        slots[k].state.store(kLive);
        return k;
    }
    return -1;
}

void remove(int slot)
{
    if (slot >= 0)
        slots[slot].state.store(kFree);
}

void unlinkAll() noexcept
{
    for (Slot& slot : slots)
        if (slot.state.load() == kLive)
            ::unlinkat(slot.folder, slot.name, 0);
}

} // namespace platform::live_temporaries

namespace platform::write_steps {
namespace {

// Shared by the write steps, taken whole by the cleanup. It prefers the one
// that takes it whole: with eight threads writing, some step is nearly always
// under way, and the cleanup must not wait for a pause that never comes.
pthread_rwlock_t& stepLock()
{
    static pthread_rwlock_t lock = [] {
        pthread_rwlock_t made;
        pthread_rwlockattr_t kind;
        pthread_rwlockattr_init(&kind);
        pthread_rwlockattr_setkind_np(&kind, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&made, &kind);
        pthread_rwlockattr_destroy(&kind);
        return made;
    }();
    return lock;
}

} // namespace

WriteStep::WriteStep()
{
    pthread_rwlock_rdlock(&stepLock());
}

WriteStep::~WriteStep()
{
    pthread_rwlock_unlock(&stepLock());
}

void stopWriters() noexcept
{
    pthread_rwlock_wrlock(&stepLock());
}

} // namespace platform::write_steps

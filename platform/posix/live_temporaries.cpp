#include "platform/posix/live_temporaries.h"

#include <fcntl.h>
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

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free flags");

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

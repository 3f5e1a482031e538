#pragma once
// A system call that a signal may interrupt before it has done anything
// (EINTR: a slow device, a network or FUSE file system) is made again. Not
// for close, whose descriptor is gone whatever it answers, nor for rename,
// which may have been done before the answer was lost.

#include <cerrno>

namespace platform {

template <class Call>
auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace platform

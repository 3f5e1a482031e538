// What `--jobs auto` sees of a folder's device, and the jobs it chooses: for
// the bench, which shows it beside the times.

#include "engine/auto_jobs.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: device_kind FOLDER\n");
        return 2;
    }
    const platform::DeviceKind kind = platform::deviceKindOf(argv[1]);
    std::printf("%s %d\n", platform::deviceKindName(kind), auto_jobs::jobsFor(kind));
    return 0;
}

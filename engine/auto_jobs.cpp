/*
 * Turns a source's device kind into a job count.
 */
#include "engine/auto_jobs.h"

namespace auto_jobs {

int jobsFor(platform::DeviceKind kind)
{
    // Any kind added later gets eight too.
    return kind == platform::DeviceKind::Optical ? 1 : kAutoJobs;
}

int jobsFor(const std::string& source)
{
    return jobsFor(platform::deviceKindOf(source));
}

} // namespace auto_jobs

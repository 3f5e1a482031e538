#pragma once
// How many jobs a walk uses when none is asked for (`--jobs auto`, and the
// wizards): chosen by what the system says of the source's device.
//
// One job where reads in parallel make the device seek back and forth: an
// optical disc. Everywhere else kAutoJobs, whatever the device says of
// itself: with several folders asked for at once, a solid-state disc and a
// share answer them together, and so does a disc that calls itself
// rotational in a virtual machine (measured in bench/: cold, eight jobs took
// a third to a half of one job's time on such a disc). The pages are the same
// for any number of jobs.

#include "platform/device_kind.h"

#include <string>

namespace auto_jobs {

inline constexpr int kAutoJobs = 8;

int jobsFor(platform::DeviceKind kind);

// The jobs for listing `source`.
int jobsFor(const std::string& source);

} // namespace auto_jobs

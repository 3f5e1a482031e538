#pragma once
// Readers that turn many local times into UTC (archive formats that store
// local times, ZIP's above all) ask the C library each time; with no TZ set,
// it checks the system's zone file on every call. Naming that same file in TZ
// once, before any thread starts, keeps the zone and saves the checks.

namespace platform {

void settleLocalTimeZone();

} // namespace platform

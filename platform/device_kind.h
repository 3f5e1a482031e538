#pragma once
// What the system says of the device a folder lies on: enough to choose how
// many folders to read at once.

#include <string>

namespace platform {

enum class DeviceKind {
    Unknown,    // nothing could be learnt
    Optical,    // a CD, DVD or Blu-ray drive: reads in parallel make it seek
    Rotational, // what the system calls a spinning disc (a virtual machine's disk often says so)
    SolidState, // no seek penalty
    Network,    // a share: each request waits on the network, not on a seek
    Memory,     // a file system in memory
};

// The kind of the device holding `folder`, following partitions, RAID and
// device-mapper volumes, and loop devices to the file that backs them.
DeviceKind deviceKindOf(const std::string& folder);

const char* deviceKindName(DeviceKind kind);

} // namespace platform

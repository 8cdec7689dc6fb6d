#pragma once
// Device paths on the desktop. The storage probe looks for fixed absolute paths of a device
// ("/storage/sdcard0", "/mnt/extsd"); on the desktop they are looked up below the device root
// setting, so a test or a demo builds a pretend device in a folder of its own.

#include <string>

#include "platform/host/settings.h"

namespace platform {

// `absolute` below the device root: "/storage/sdcard0" with root "/tmp/device" is
// "/tmp/device/storage/sdcard0". The path is normalised lexically ("//", "." and ".." resolved)
// and ".." never climbs above the root; a final "/" is kept. With the root "/" the path is only
// normalised.
std::string device_path(const Settings& settings, const std::string& absolute);

}  // namespace platform

#pragma once
// Where Android devices mount removable storage: the fixed, ordered list of mount points the SD
// card probe walks, and the application's own folder on a mount point.
//
// On the desktop the device paths are looked up below the device-root setting (see
// platform/host/device_path.h), so a probe never touches the real file-system root unless the
// root setting is "/".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
struct Settings;
}

namespace storage {

// Probed strictly in this order. Two paths occur twice and one differs from another only by its
// final slash; the list keeps all 34 entries as devices have been found to need them.
inline constexpr std::array<std::string_view, 34> potentialDirectories = {
    "/storage/sdcard0",          "/storage/sdcard1",         "/storage/extsdcard",
    "/storage/sdcard0/external_sdcard", "/storage/extSdCard", "/storage/sdcard_ext",
    "/storage/ext_sd",           "/storage/removable/sdcard1", "/storage/microsd",
    "/storage/emulated/0",       "/storage/emulated/1",      "/storage/6218-FC13",
    "/storage/external_SD",      "/storage/extSdCard",       "/storage/6338-6664",
    "/storage/emulated/0/",      "/mnt/extsdcard",           "/mnt/sdcard/external_sd",
    "/mnt/external_sd",          "/mnt/sdcard",              "/mnt/media_rw/sdcard1",
    "/mnt/media_rw/sdcard0",     "/mnt/emmc",                "/mnt/extsd",
    "/removable/microsd",        "/data/sdext",              "/data/sdext2",
    "/data/sdext3",              "/data/sdext4",             "/sdcard1",
    "/sdcard2",                  "/sdcard1",                 "/sdcard",
    "/host-rootfs/sdcard",
};

// The first candidate with a directory, as a path on this machine (below the device root);
// nothing when none exists.
std::optional<std::string> primeiro_ponto_de_montagem(const platform::Settings& settings);

// The application's own folder on a mount point: M + "/Android/data/" + application id + "/".
std::string pasta_do_aplicativo(const platform::Settings& settings, const std::string& ponto);

}  // namespace storage

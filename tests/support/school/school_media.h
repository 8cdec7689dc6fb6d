#pragma once
// The fixture's media and certificate, made once per process in a temporary folder that goes
// away at exit: a one-second sine as ogg and mp3, a one-second mp4, a small JPEG cover, and the
// certificate authority with the server certificate that every fixture's server uses.

#include <filesystem>
#include <string>

namespace school_fixture::detail {

struct MediaPool {
  std::filesystem::path ogg, mp3, mp4, jpg;
  bool playable = false;             // made with ffmpeg (else stand-in bytes)
  std::filesystem::path tls_folder;  // ca.pem, ca.key, server.pem, server.key
};

// Throws std::runtime_error when the certificate cannot be made.
const MediaPool& media_pool();

}  // namespace school_fixture::detail

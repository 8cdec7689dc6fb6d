#pragma once
// The server's TLS certificate: a small certificate authority of its own and a server
// certificate for localhost, 127.0.0.1 and ::1, made with the openssl command. Clients trust
// the authority file (curl --cacert, the player's CA-file setting).

#include <filesystem>
#include <string>

namespace school_server {

struct CertificateFiles {
  std::filesystem::path authority;      // ca.pem: what clients trust
  std::filesystem::path authority_key;  // ca.key
  std::filesystem::path certificate;    // server.pem
  std::filesystem::path key;            // server.key
};

CertificateFiles certificate_files(const std::filesystem::path& folder);

// Makes the four files in `folder` unless the server certificate and key are already there.
// Keys are readable by their owner only. On failure says why in *error.
bool make_certificate(const std::filesystem::path& folder, std::string* error);

}  // namespace school_server

#include "content/UriHelper.h"

std::string UriHelper::GetFileName(const std::string& url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return "";
  std::size_t path = url.find_first_of("/?#", scheme + 3);
  if (path == std::string::npos || url[path] != '/') return "";
  std::size_t end = url.find_first_of("?#", path);
  std::string caminho = url.substr(path, end == std::string::npos ? std::string::npos : end - path);
  return caminho.substr(caminho.rfind('/') + 1);
}

#pragma once
// Names taken from addresses.

#include <string>

class UriHelper {
 public:
  // The last segment of the address's path: no host, port, query or fragment, percent-escapes
  // left as they are; "" when the path ends in "/" or the text is not an absolute address.
  static std::string GetFileName(const std::string& url);
};

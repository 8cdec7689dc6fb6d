#pragma once
// Where the application's own files are: beside an installed binary (PREFIX/bin/estante reads
// PREFIX/share/estante), else the source tree the binary was built from. The same binary runs from
// its build folder and from an installation prefix.

#include <string>

namespace platform {

// The folder of the running executable, resolved through links; empty when it cannot be read.
std::string executable_folder();

// The assets folder (scenes/, templates/, images/, packaged/): the installed one when the
// executable sits in PREFIX/bin and PREFIX/share/estante holds a build list, else the source tree's.
std::string default_assets_folder();

}  // namespace platform

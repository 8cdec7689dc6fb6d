#pragma once
// The host system's alert dialog. Both calls return at once; the user dismisses the alert with
// the back action or a touch outside it.

#include <string>

class Dialogo {
 public:
  static void Mostra(const std::string& txt);
};

// The native alert itself. (Its original name starts with an underscore and a capital letter,
// which C++ reserves; the class keeps the rest of it.)
class Dialog {
 public:
  static void showDialog(const std::string& mensagem);
};

#include "core/Dialogo.h"

#include "platform/widgets/alert.h"

void Dialogo::Mostra(const std::string& txt) { Dialog::showDialog(txt); }

// The platform's alert is already a non-blocking, cancelable overlay run on the interface
// thread, as the device's alert dialog builder makes it.
void Dialog::showDialog(const std::string& mensagem) { platform::show_alert(mensagem); }

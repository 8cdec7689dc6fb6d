#pragma once
// The desktop's keystore: the Secret Service (GNOME Keyring, KWallet and the like) reached through
// libsecret over the session's D-Bus, the desktop counterpart of the Android keystore. It keeps
// one text per data folder: the credential store's key.
//
// Every call gives up at its deadline: a keystore that is missing, locked behind a prompt nobody
// answers, or hung answers NoAnswer in time, and never holds its caller. A call still running at
// the deadline is cancelled and left to end on its own thread, which the next call or stop() joins.

#include <chrono>
#include <string>

namespace platform::store::keystore {

using Deadline = std::chrono::steady_clock::time_point;

enum class Answer { Found, Missing, NoAnswer };

struct Lookup {
  Answer answer = Answer::NoAnswer;
  std::string value;  // with Found
};

// The text kept for this folder.
Lookup find(const std::string& folder, Deadline deadline);
// Keeps the text for this folder in the default collection, replacing an older one; false when
// the keystore refused it or did not answer in time.
bool store(const std::string& folder, const std::string& value, Deadline deadline);
// At the end of the process: joins the calls left behind, waiting a little for them to end, and
// starts no call after it (NoAnswer). A call that still blocks stays reachable, so that the leak
// check at exit does not count its state.
void stop();

}  // namespace platform::store::keystore

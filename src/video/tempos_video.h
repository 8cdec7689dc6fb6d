#pragma once
// The texts of the two video players' clocks, and the Android API level that picks the simple
// player's mode.

#include <optional>
#include <string>

namespace video {

// The catalogue player's "MM:SS" (transHr): rounded to whole seconds with halves going to the
// even neighbour, hours dropped (3725 s reads "02:05").
std::string texto_transHr(double segundos);
// The simple player's "MM:SS" (paraTempo): whole minutes and seconds, both truncated; minutes go
// past 59 (4500 s reads "75:00"). A negative time reads as 0.
std::string paraTempo(double segundos);
// The API level in an operating-system description such as "Android OS 9 / API-28 (PKQ1...)":
// the text between the first "-" and the next " ". Empty when the description has no such
// number.
std::optional<int> nivel_api(const std::string& descricao);

}  // namespace video

#pragma once
// Lets the frame loop sleep until a player core has news it waits for. A core notes news when
// libmpv wakes it while a track loads or has just been told to play (until it is seen moving),
// so a frame loop that waits here instead of sleeping takes "ready" and "playing" in the frame
// that follows at once, not at the next frame's time. Steady playback brings no news: its
// position changes wake nothing.

namespace platform::media {

// From any thread (libmpv's wake-ups).
void note_media_news();

// Waits up to this many seconds for news; true (and the news taken) when some came.
bool wait_for_media_news(double seconds);

// How many cores wait for news now (a track or video loading, a sound about to start). A stepped
// clock waits for them as it waits for the network, so its time-outs never run ahead of libmpv.
void count_awaiting_core(bool awaiting);
bool some_core_awaits_news();

}  // namespace platform::media

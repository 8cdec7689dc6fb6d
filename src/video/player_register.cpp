/*
 * Adds both player components to the registry that the caller passes in.
 */
#include "video/player_register.h"

#include "platform/scene/registry.h"
#include "video/PlayerVideo.h"
#include "video/Player_Video.h"

void register_video_player(platform::ComponentRegistry& registry) {
  registry.add<Player_Video>();
  registry.add<PlayerVideo>();
}

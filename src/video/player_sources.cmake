# The two video players, built into the video subsystem.
list(APPEND VIDEO_PLAYER_SOURCES tempos_video.cpp Player_Video.cpp PlayerVideo.cpp player_register.cpp)
# They draw through the platform's video surface and slide their bar with the tween components;
# linked once the video target exists.
cmake_language(DEFER CALL target_link_libraries video PUBLIC platform_movie ui)

#include "live/live_player_options_menu.h"

/*
 * Registers the page's type with the platform; the fading comes from FadePage.
 */
#include "game/screens/BlackScreen.h"

PLATFORM_REGISTER_TYPE(Crushline::BlackScreen);

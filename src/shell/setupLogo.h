// The setup form's logo: a 320 x 200 picture (0x00RRGGBB) drawn by the program itself.
#pragma once
#include "shell/formDraw.h"

constexpr int SETUP_LOGO_W = 320, SETUP_LOGO_H = 200;

// Draws the logo into a canvas of SETUP_LOGO_W x SETUP_LOGO_H.
void drawSetupLogo(FormCanvas& logo);

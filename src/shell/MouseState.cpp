/*
 * Defines the program's shared mouse variables, initially null or zero.
 */
#include "shell/MouseState.h"

MouseState* theMouse = nullptr;
int lastPressedButton = 0;
int mouseHidden = 0;

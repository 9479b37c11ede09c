// How the browser build's flip paces the program (webVideo.cpp).
#pragma once

// Scripted runs never wait for the browser to paint: they only let the page breathe now and then.
// Otherwise each flip returns once its picture has been shown.
void setScriptedPacing(bool scripted);

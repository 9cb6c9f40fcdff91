// The one handler that every interface control reports to. The shell defines it; the layers
// call it through this declaration so that they never include the shell.
#pragma once

enum : int { EVENT_CLICK = 1, EVENT_SLIDER = 2, EVENT_CHECKBOX = 3, EVENT_LISTBOX = 4 };

// layerId and controlId are HashId values of the identifiers; returns 0.
int OnGUIEvent(int layerId, int controlId, int event, int value, int extra);

#pragma once
#include <QIcon>
#include <QPixmap>

// The program's own pictures, painted rather than loaded so that the program
// needs no image files beside it.

// Image of a toolbar button (32 x 32) by its command id; null for another id.
QIcon ToolbarIcon(unsigned commandId);
// The program icon (a sun over a solar panel), size x size pixels.
QPixmap ProgramIcon(int size);

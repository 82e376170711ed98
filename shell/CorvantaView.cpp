#include "shell/CorvantaView.h"

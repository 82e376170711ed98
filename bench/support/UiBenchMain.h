#pragma once
#include <functional>

// The main() of a window-layer benchmark: offscreen unless a platform is
// chosen, one QApplication for every run, and Qt's noise about offscreen
// frames kept out of the figures. beforeExit runs while the application
// still exists (to free widgets it owns).
int RunUiBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {});

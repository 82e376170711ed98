#pragma once
// A fresh folder under the system temp dir for one benchmark's files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

inline std::filesystem::path NewBenchFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "tarx-bench-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        std::abort(); // no figure is worth anything without its folder
    return name;
}

#pragma once
// A root folder for the store's fuzz targets: made once under the system's
// temporary folder and made the current directory, with the HistLog tree and
// one document whose root it is. Each run clears the files of the last.
#include <filesystem>
#include <string_view>

class CCorvantaDoc;

class CStoreFuzzFolder {
public:
    // The folder of the process, made on first use.
    static CStoreFuzzFolder& Get();

    const std::filesystem::path& Root() const { return m_root; }
    CCorvantaDoc& Doc();
    // Removes every file under HistLog (the folders stay) and the trace log.
    void Clear();
    // A run over one data file and its index: clears the last run's files,
    // writes the data and, when it has bytes, the index beside it.
    void Begin(const std::filesystem::path& data, std::string_view dataBytes, std::string_view indexBytes);
    static void Write(const std::filesystem::path& path, std::string_view bytes);
    static std::string Read(const std::filesystem::path& path);

private:
    CStoreFuzzFolder();
    std::filesystem::path m_root;
    CCorvantaDoc* m_doc = nullptr;
};

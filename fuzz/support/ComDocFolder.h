#pragma once
// A scratch folder of its own for the document of a COM fuzz target. The
// document takes its root from the current folder when it is made; the
// folder is entered only for that moment, so that libFuzzer's relative
// corpus and artifact paths keep meaning what they meant. Each input gets a
// new document, made in the storage of the one before: the document is tens
// of megabytes, and fresh pages for each input would cost more than the run.
#include <filesystem>
#include <memory>
#include <string>

class CCorvantaDoc;

class CComDocFolder {
public:
    CComDocFolder();
    ~CComDocFolder();
    CComDocFolder(const CComDocFolder&) = delete;
    CComDocFolder& operator=(const CComDocFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Ends the document before, empties the folder, writes Melrix.ini and
    // makes a document rooted there.
    CCorvantaDoc& NewDocument(const std::string& melrix);
    // Melrix.ini as it is now.
    std::string Settings() const;
    // Ends the document, if any.
    void EndDocument();

private:
    std::filesystem::path m_path;
    std::unique_ptr<unsigned char[]> m_storage;
    CCorvantaDoc* m_doc = nullptr;
};

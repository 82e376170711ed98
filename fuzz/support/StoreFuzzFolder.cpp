#include "fuzz/support/StoreFuzzFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"

CStoreFuzzFolder& CStoreFuzzFolder::Get()
{
    static CStoreFuzzFolder folder;
    return folder;
}

CStoreFuzzFolder::CStoreFuzzFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarx-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        std::abort();
    m_root = tmpl;
    // The document takes the current directory as its root when it is made
    // (and builds the HistLog tree); libFuzzer's own paths stay relative to
    // the directory it was started in. Both live for the process.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    m_doc = new CCorvantaDoc();
    m_doc->recordingOn = 0;
    std::filesystem::current_path(started);
}

CCorvantaDoc& CStoreFuzzFolder::Doc()
{
    return *m_doc;
}

void CStoreFuzzFolder::Clear()
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(m_root / "HistLog", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory(ec))
            files.push_back(it->path());
    }
    files.push_back(m_root / "corvanta.log");
    for (const auto& file : files)
        std::filesystem::remove(file, ec);
}

void CStoreFuzzFolder::Begin(const std::filesystem::path& data, std::string_view dataBytes,
                             std::string_view indexBytes)
{
    Clear();
    Write(data, dataBytes);
    if (!indexBytes.empty())
        Write(CRecordFile::IndexPath(data), indexBytes);
}

void CStoreFuzzFolder::Write(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CStoreFuzzFolder::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

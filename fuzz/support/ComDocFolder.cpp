#include "fuzz/support/ComDocFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "plant/CorvantaDoc.h"

static_assert(alignof(CCorvantaDoc) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

CComDocFolder::CComDocFolder() : m_storage(std::make_unique<unsigned char[]>(sizeof(CCorvantaDoc)))
{
    // In memory where the system has it: the settings are written through
    // fsync, which a disk makes slow enough to starve the fuzzer.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/fuzz-com-XXXXXX";
    if (!::mkdtemp(dir.data()))
        std::abort();
    m_path = dir;
}

CComDocFolder::~CComDocFolder()
{
    EndDocument();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void CComDocFolder::EndDocument()
{
    if (m_doc)
        m_doc->~CCorvantaDoc();
    m_doc = nullptr;
}

std::string CComDocFolder::Settings() const
{
    std::ostringstream text;
    text << std::ifstream(m_path / "Melrix.ini", std::ios::binary).rdbuf();
    return text.str();
}

CCorvantaDoc& CComDocFolder::NewDocument(const std::string& melrix)
{
    EndDocument();
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        std::filesystem::remove_all(entry.path());
    std::ofstream(m_path / "Melrix.ini", std::ios::binary) << melrix;
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
    m_doc = ::new (m_storage.get()) CCorvantaDoc();
    std::filesystem::current_path(back);
    return *m_doc;
}

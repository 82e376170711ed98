// ModelParameter.txt written by others, through the document's loader and
// FindModelPara: the tables stay within their 20 entries, every name is a
// terminated text of at most 15 bytes, and a look-up gives an entry whose
// name agrees with the model in its first six characters, else entry 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/SettingsWorkDir.h"
#include "plant/CorvantaDoc.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckName(const char (&name)[16])
{
    Check(std::memchr(name, '\0', sizeof name) != nullptr);
}

void CheckLookUp(CCorvantaDoc& doc, const char* model)
{
    const ModelPara* found = doc.FindModelPara(model);
    Check(found >= doc.modelParas && found < doc.modelParas + kMaxModels);
    bool any = false;
    for (int i = 0; i < doc.modelParaCount; ++i)
        any = any || std::strncmp(doc.modelParas[i].model, model, 6) == 0;
    if (any) {
        Check(std::strncmp(found->model, model, 6) == 0);
        // The first entry that agrees.
        for (const ModelPara* p = doc.modelParas; p < found; ++p)
            Check(std::strncmp(p->model, model, 6) != 0);
    } else {
        Check(found == doc.modelParas);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SettingsWorkDir here;
    static std::unique_ptr<CCorvantaDoc> doc = std::make_unique<CCorvantaDoc>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsWorkDir::Write("ModelParameter.txt", text);
    doc->tcpLinkCount = 0;
    doc->comChannelCount = 0;
    doc->LoadSettings();

    Check(doc->modelParaCount >= 0 && doc->modelParaCount <= kMaxModels);
    Check(doc->modelChannelCount == doc->modelParaCount);
    for (const ModelPara& p : doc->modelParas)
        CheckName(p.model);
    for (const ModelChannel& c : doc->modelChannels)
        CheckName(c.model);
    for (int i = 0; i < doc->modelParaCount; ++i) {
        // A device's model: the entry's name, then whatever the device adds.
        char model[17] = {};
        std::memcpy(model, doc->modelParas[i].model, 16);
        CheckLookUp(*doc, model);
        std::strncat(model, "x", 1);
        CheckLookUp(*doc, model);
    }
    // Models from the input's first bytes, as a device would send them.
    char model[16];
    NormalizeSerial(model, data, size < 16 ? size : 16);
    char key[17] = {};
    std::memcpy(key, model, 16);
    CheckLookUp(*doc, key);
    CheckLookUp(*doc, "");
    return 0;
}

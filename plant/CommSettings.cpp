#include "plant/CommSettings.h"

#include <algorithm>
#include <cstring>

#include "platform/Shared.h"

CCommSettings::Stops CCommSettings::StopsNeeded(const CPlantStore& store) const
{
    Stops stops;
    auto lock = store.Lock();
    const int count = std::clamp(store.tcpLinkCount, 0, kMaxTcpLinks);
    for (int i = 0; i < count; ++i) {
        const TcpLink& now = store.tcpLinks[i];
        if (i >= linkCount || now.ip != links[i].ip || now.port != links[i].port)
            stops.links = true;
    }
    for (int i = 0; i < kMaxComChannels; ++i)
        stops.channels[i] = store.comChannels[i].enabled != 0 && channels[i].enabled == 0;
    return stops;
}

void CCommSettings::WriteInto(CPlantStore& store) const
{
    auto lock = store.Lock();
    const int countBefore = std::clamp(store.tcpLinkCount, 0, kMaxTcpLinks);
    for (int i = 0; i < kMaxComChannels; ++i) {
        ComChannel& ch = store.comChannels[i];
        const ComChannel& edited = channels[i];
        if (numbered[i]) {
            ch.portNo = edited.portNo;
            ch.baudRate = edited.baudRate;
            ch.dataBits = edited.dataBits;
            ch.parity = edited.parity;
            ch.stopBits = edited.stopBits;
            platform::StoreShared(ch.workerRunning, 0);
        }
        platform::StoreShared(ch.enabled, edited.enabled);
        ch.direct = edited.direct;
        std::memcpy(ch.dialNo, edited.dialNo, sizeof ch.dialNo);
    }
    for (int i = 0; i < kMaxTcpLinks; ++i) {
        TcpLink& link = store.tcpLinks[i];
        const TcpLink& edited = links[i];
        if (i >= linkCount) {
            link = {};
        } else if (i >= countBefore || link.ip != edited.ip || link.port != edited.port) {
            link = {};
            link.ip = edited.ip;
            link.port = edited.port;
        }
    }
    platform::StoreShared(store.tcpLinkCount, linkCount);
    store.comChannelCount = channelCount;
}

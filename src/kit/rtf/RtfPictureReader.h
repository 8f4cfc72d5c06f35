#pragma once

#include "RtfKeyword.h"
#include "RtfModel.h"

#include <QByteArrayView>

#include <optional>

namespace kit {

// Collects one \pict group: its blip type, shown size and data (hex digits or \bin bytes).
// Only PNG and JPEG pictures are kept; metafiles and bitmaps are dropped.
class RtfPictureReader
{
public:
    void begin();
    void word(RtfKeyword keyword, int parameter);
    void hexText(QByteArrayView text);
    void binary(QByteArrayView bytes) { m_picture.data.append(bytes.data(), bytes.size()); }
    // The picture, when the group held a usable one.
    std::optional<RtfPicture> finish();

private:
    RtfPicture m_picture;
    bool m_usable = false;
    int m_scaleX = 100;
    int m_scaleY = 100;
    int m_pendingNibble = -1;
};

} // namespace kit

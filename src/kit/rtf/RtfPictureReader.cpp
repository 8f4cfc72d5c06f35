#include "RtfPictureReader.h"

#include <algorithm>

namespace kit {

namespace {

// The reader's range for distances, far from overflow in later sums.
int clampTwips(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, 316800));
}

} // namespace

void RtfPictureReader::begin()
{
    *this = RtfPictureReader{};
}

void RtfPictureReader::word(RtfKeyword keyword, int p)
{
    switch (keyword) {
    case RtfKeyword::Pngblip:
        m_picture.format = RtfPicture::Format::Png;
        m_usable = true;
        break;
    case RtfKeyword::Jpegblip:
        m_picture.format = RtfPicture::Format::Jpeg;
        m_usable = true;
        break;
    case RtfKeyword::Picwgoal: m_picture.widthTwips = clampTwips(p); break;
    case RtfKeyword::Pichgoal: m_picture.heightTwips = clampTwips(p); break;
    case RtfKeyword::Picscalex: m_scaleX = std::clamp(p, 1, 100000); break;
    case RtfKeyword::Picscaley: m_scaleY = std::clamp(p, 1, 100000); break;
    default: break;
    }
}

void RtfPictureReader::hexText(QByteArrayView text)
{
    // Written in place, not appended byte by byte: a photograph is megabytes of digits.
    QByteArray &data = m_picture.data;
    qsizetype out = data.size();
    data.resize(out + (text.size() + 1) / 2);
    char *bytes = data.data();
    for (const char b : text) {
        const int v = (b >= '0' && b <= '9') ? b - '0'
                    : (b >= 'a' && b <= 'f') ? b - 'a' + 10
                    : (b >= 'A' && b <= 'F') ? b - 'A' + 10 : -1;
        if (v < 0)
            continue;
        if (m_pendingNibble < 0) {
            m_pendingNibble = v;
        } else {
            bytes[out++] = char(m_pendingNibble * 16 + v);
            m_pendingNibble = -1;
        }
    }
    data.resize(out);
}

std::optional<RtfPicture> RtfPictureReader::finish()
{
    if (!m_usable || m_picture.data.isEmpty())
        return std::nullopt;
    RtfPicture picture = std::move(m_picture);
    picture.widthTwips = clampTwips(qint64(picture.widthTwips) * m_scaleX / 100);
    picture.heightTwips = clampTwips(qint64(picture.heightTwips) * m_scaleY / 100);
    begin();
    return picture;
}

} // namespace kit

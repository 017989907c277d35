// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/pictures.h"

#include <QImage>
#include <QResource>

#include <cstdint>
#include <cstring>

namespace calcframe {

namespace {

// Assembles the number lowest byte first, whatever the machine's byte order: 0, 1, 0, 0 gives 256.
std::uint32_t Number(const uchar* bytes)
{
    // Widened before shifting, since a plain byte promotes to signed int and 128 or more would not
    // fit there after 24 places.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Width, height and Qt image format, then the rows (4 bytes a pixel), as raw_picture writes them.
QImage PixelsImage(const QResource& pixels)
{
    constexpr qint64 kHeader = 12;
    // The length is checked before the header is read; compressed data would not be raw pixels.
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() < kHeader)
        return {};
    const uchar* data = pixels.data();
    const std::uint32_t width = Number(data), height = Number(data + 4), format = Number(data + 8);
    // An exact length keeps every row copy inside the resource: 2 × 3 pixels need 12 + 24 = 36
    // bytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) ||
        pixels.size() != kHeader + qint64(width) * height * 4)
        return {};
    // If allocation fails, the image is null with height 0, so no row is copied.
    QImage image(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data + kHeader + qint64(y) * width * 4, width * 4);
    return image;
}

}  // namespace

QPixmap BuiltInPicture(const QString& png)
{
    QString name = png;
    if (name.endsWith(QLatin1String(".png")))
        name.replace(name.size() - 4, 4, QStringLiteral(".pixels"));
    const QImage image = PixelsImage(QResource(name));
    // A null image, whatever the cause, falls back to the PNG.
    return image.isNull() ? QPixmap(png) : QPixmap::fromImage(image);
}

}  // namespace calcframe

// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Build tool: turns a PNG picture into the pixels a window draws, so that a program shows it
// without decoding it (and without looking through the picture format plugins, which the first
// picture read costs every start).
//   raw_picture IN.png OUT.pixels
// The output is three little-endian 32-bit numbers, width, height and Qt image format, then the
// rows without padding, in the format a screen pixmap keeps the picture in.
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: raw_picture IN.png OUT.pixels\n", stderr);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "raw_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    // What a pixmap made from the decoded picture holds.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "raw_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    const auto put = [&out](std::uint32_t value) {
        const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
        out.write(bytes, 4);
    };
    put(static_cast<std::uint32_t>(image.width()));
    put(static_cast<std::uint32_t>(image.height()));
    put(static_cast<std::uint32_t>(image.format()));
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out.error() == QFile::NoError ? 0 : 1;
}

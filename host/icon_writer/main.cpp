// Build tool: turns the program's PNG icon into the .ico the Windows executable carries, one 48 x 48 image
// of 32 bits per pixel stored as PNG (an icon file may hold PNG images as they are).
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

namespace {
constexpr int kSide = 48;

void appendLittleEndian16(QByteArray& out, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof(little));
}

void appendLittleEndian32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof(little));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: host_icon_writer <source.png> <target.ico>\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "host_icon_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage icon = source.convertToFormat(QImage::Format_ARGB32)
                            .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG")) {
        std::fprintf(stderr, "host_icon_writer: cannot encode the icon\n");
        return 1;
    }

    QByteArray ico;
    appendLittleEndian16(ico, 0); // reserved
    appendLittleEndian16(ico, 1); // icon file
    appendLittleEndian16(ico, 1); // one image
    ico.append(char(kSide));
    ico.append(char(kSide));
    ico.append(char(0)); // no palette
    ico.append(char(0));
    appendLittleEndian16(ico, 1);  // planes
    appendLittleEndian16(ico, 32); // bits per pixel
    appendLittleEndian32(ico, quint32(png.size()));
    appendLittleEndian32(ico, quint32(ico.size() + 4));
    ico.append(png);

    QFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly) || target.write(ico) != ico.size()) {
        std::fprintf(stderr, "host_icon_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

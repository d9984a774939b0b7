// Renders an SVG picture to PNG (or ICO or BMP, by the name's suffix) for
// builds whose Qt has no SVG support (the Windows edition's): the same
// renderer as the panel's on Linux. A BMP is flattened onto white, 24 bits a
// pixel, as the installer's wizard pages want it.
//   lanmo-render-svg IN.svg OUT.png SCALE

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lanmo-render-svg IN.svg OUT.png SCALE\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const int scale = QByteArray(argv[3]).toInt();
    if (!renderer.isValid() || scale < 1) {
        std::fprintf(stderr, "lanmo-render-svg: cannot render %s at scale %s\n", argv[1], argv[3]);
        return 1;
    }
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (out.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    if (!image.save(out)) {
        std::fprintf(stderr, "lanmo-render-svg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

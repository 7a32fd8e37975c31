#pragma once
// Image files the company logo's tests choose.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A black-and-white PNG of that size: many pixels in few bytes.
inline QByteArray monochromePng(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/*
 * Draws the held image centred in the item at one scale for both axes.
 */
#include "core/widgets/image_view.h"

#include <QPainter>

#include <algorithm>

ImageView::ImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ImageView::setImage(const QImage &image) {
    m_image = image;
    // The implicit size is the image's own, so a layout without a set size shows it unscaled.
    setImplicitSize(image.width(), image.height());
    update();
    Q_EMIT imageChanged();
}

void ImageView::paint(QPainter *painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // A 400x200 image in a 200x200 item gets min(1, 0.5, 1) = 0.5 and is drawn 200x100 at (0, 50).
    const qreal scale = std::min({1.0, width() / m_image.width(), height() / m_image.height()});
    const QSizeF size(m_image.width() * scale, m_image.height() * scale);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

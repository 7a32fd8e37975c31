#pragma once
// An image held in memory, drawn scaled down to fit the item (never up), centred, keeping its
// proportions. For images that come as bytes rather than from a URL (a logo the server sent).

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

class ImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    explicit ImageView(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};

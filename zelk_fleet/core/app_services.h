#pragma once
// QML's door to the service registry, for the screens that look a service up when they open.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "features/auth/controllers/pairing_controller.h"

class AppServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AppServices(QObject *parent = nullptr)
        : QObject(parent) {}

    // The activation route's controller, created by this first lookup.
    Q_INVOKABLE PairingController *pairingController() const;
};

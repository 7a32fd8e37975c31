#pragma once
// The splash screen's decision: workspace when the device holds an API key, activation
// otherwise, always after the same short pause. It never contacts a server.

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class SplashController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
public:
    static constexpr int delayMs = 500;

    explicit SplashController(QObject *parent = nullptr);
    void classBegin() override {}
    void componentComplete() override { decide(); }

    // Reads the key now, waits, then replaces the whole stack.
    QCoro::Task<> decide();
};

#pragma once
// Small models and a live window for the provider and consumer tests.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class Counter : public QVChangeNotifier {
public:
    int value = 0;
    void increment() {
        ++value;
        notifyListeners();
    }
};

class SpecialCounter : public Counter {};

// Records its disposal, and whether anyone still listened then.
class Recorder : public QVChangeNotifier {
public:
    Recorder(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    void dispose() override {
        *m_log << m_name + (hasListeners() ? " disposed while listened to" : " disposed");
        QVChangeNotifier::dispose();
    }

private:
    QStringList* m_log;
    QString m_name;
};

// A window that counts as shown, so what is put into it is placed at once.
class LiveWindow : public QWidget {
public:
    LiveWindow() { ensurePolished(); }
};

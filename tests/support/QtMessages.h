#pragma once
// Collects what Qt writes to stderr (warnings and the like) while it lives, so that a test
// can assert that an action leaves no warning behind.
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class QtMessages {
public:
    QtMessages() { previous_ = qInstallMessageHandler(&QtMessages::handle); current() = this; }
    ~QtMessages()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    QStringList all() const
    {
        QMutexLocker lock(&mutex_);
        return messages_;
    }
    // The messages that hold `part` (the offscreen platform adds notes of its own).
    QStringList matching(const QString& part) const { return all().filter(part, Qt::CaseInsensitive); }

private:
    static QtMessages*& current()
    {
        static QtMessages* c = nullptr;
        return c;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (QtMessages* c = current()) {
            QMutexLocker lock(&c->mutex_);
            c->messages_ << text;
        }
    }

    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList messages_;
};
